// Picks entities of the scene with the left button in the editor camera's
// view: a click selects the topmost entity under the pointer, a drag spans a
// rectangle (a translucent green box while held) that selects every entity it
// touches. The selection is the Selected tag.
#pragma once

#include "kv/core/Math.h"
#include "kv/core/MouseState.h"
#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

class SelectionSystem : public KV::DrawableComponentSystem
{
public:
    static constexpr const char* kVertexShader = "Resources\\Shaders\\PositionColorVertexShader.vs";
    static constexpr const char* kFragmentShader = "Resources\\Shaders\\ColorFragmentShader.fs";
    // A drag shorter than this in both axes (world units) is a click.
    static constexpr float kRectangleThreshold = 8.0f;

    SelectionSystem();

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;
    void OnRender() override {}
    // The rectangle, while a drag is under way.
    void OnPostRender() override;

    bool IsDragging() const { return dragging; }
    const KV::KMFLOAT3& GetDragStart() const { return dragStart; }
    const KV::KMFLOAT3& GetDragEnd() const { return dragEnd; }

private:
    void SelectInRectangle();
    void SelectAt(const KV::MouseState& mouse);

    bool dragging = false;
    KV::MouseState previousMouse;
    KV::KMFLOAT3 dragStart{0.0f, 0.0f, 0.0f};
    KV::KMFLOAT3 dragEnd{0.0f, 0.0f, 0.0f};
    std::uint32_t program = 0;
    std::uint32_t planeVao = 0;
};
