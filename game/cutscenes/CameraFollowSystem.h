// Keeps the units tagged FollowComponent in view of the game cameras: while
// every followed unit stays inside the dead zone around a camera it rests;
// once one leaves, the camera glides towards the centre of all followed units
// (faster once close) and snaps onto it. Dead units lose the tag. The glide
// runs on game time. One glide flag and the first camera's dead zone serve
// every camera.
#pragma once

#include "kv/ecs/ComponentSystem.h"

class CameraFollowSystem : public KV::ComponentSystem {
public:
    static constexpr float StartRate = 0.5f;
    static constexpr float NearRate = 0.95f;
    static constexpr float NearDistance = 16.0f;
    static constexpr float SnapDistance = 5.0f;

    ~CameraFollowSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    bool _isFollowing = false;
    float _followRate = StartRate;
};
