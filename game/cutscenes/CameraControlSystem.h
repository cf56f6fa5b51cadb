// Pans every camera that carries CameraControlData by the mouse's movement
// while the middle button is held, one world unit per pixel, keeping the
// camera's view inside the data's bounds. Uses no time, so it works while the
// game is paused. Also registers the GameCamera and UICamera tags.
#pragma once

#include "kv/core/MouseState.h"
#include "kv/ecs/ComponentSystem.h"

class CameraControlSystem : public KV::ComponentSystem {
public:
    ~CameraControlSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // The movement (mx, my) that keeps a view [left, right] x [bottom, top]
    // inside [min, max] after a drag of (dx, dy); the upper bound wins when
    // the view is larger than the bounds.
    static float Clamp(float delta, float low, float high, float min, float max);

    KV::MouseState _lastMouse{};
};
