// Keeps every camera's matrices current: once per fixed step (update group 3,
// after game logic and the transforms) it builds each camera's view,
// projection and screen-view matrices from its entity's WorldTransform.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"

namespace KV {

class CameraSystem : public ComponentSystem {
public:
    CameraSystem() = default;
    ~CameraSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // The matrices of one camera from its world transform (position, rotation in
    // degrees, scale). A perspective camera's ZNear is raised to at least 0.001.
    static void UpdateMatrices(COMPONENT::Camera& camera, const COMPONENT::WorldTransform& transform);

private:
    static constexpr std::size_t CameraQuery = 0;
};

} // namespace KV
