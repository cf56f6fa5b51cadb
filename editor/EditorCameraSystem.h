// Moves the editor's camera with the mouse: a middle-button drag pans it, the
// wheel zooms it by changing the width and height of its view in the
// proportion given at construction.
#pragma once

#include "kv/core/MouseState.h"
#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

class EditorCameraSystem : public KV::ComponentSystem
{
public:
    // Only the ratio height / width is used: the height changes by that much
    // per unit of width when zooming.
    EditorCameraSystem(const float& width, const float& height);

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    static constexpr std::uint64_t kPanButton = 0x10; // MK_MBUTTON
    static constexpr float kZoomStep = 40.0f;         // width per wheel unit

private:
    float height = 0.0f;
    float width = 0.0f;
    float aspect = 0.0f;
    float zoomStep = kZoomStep;
    KV::MouseState previousMouse;
};
