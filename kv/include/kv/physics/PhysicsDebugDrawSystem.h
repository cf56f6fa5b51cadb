// Outlines, in green, the box of every entity that has a WorldTransform and an
// AABB, for the camera being drawn. Circles are not drawn. Registering the
// system switches the outlines on; nothing in the game does so by default.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

namespace KV {

class PhysicsDebugDrawSystem : public DrawableComponentSystem
{
public:
    static constexpr const char* kVertexShader = "Resources\\Shaders\\PositionColorVertexShader.vs";
    static constexpr const char* kFragmentShader = "Resources\\Shaders\\ColorFragmentShader.fs";

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}
    // Drawn in the first pass, so the widgets of the second lie over it.
    void OnRender() override;

private:
    std::uint32_t program = 0;
    std::uint32_t planeVao = 0;
};

} // namespace KV
