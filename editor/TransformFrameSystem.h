// Handles at the centre of the selected entities: P chooses moving (a square
// for free movement, two arrows for one axis each), R rotating (one circle),
// S scaling (the square and two scale arrows). Dragging a handle with the left
// button changes the selected entities' Transform.
#pragma once

#include "kv/core/Math.h"
#include "kv/core/MouseState.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <vector>

class TransformFrameSystem : public KV::DrawableComponentSystem
{
public:
    static constexpr const char* kVertexShader = "Resources\\Shaders\\PositionTexColorVertexShader.vs";
    static constexpr const char* kFragmentShader = "Resources\\Shaders\\TexColorFragmentShader.fs";
    static constexpr const char* kBoxTexture = "Resources\\Engine\\Box.dds";
    static constexpr const char* kUpArrowTexture = "Resources\\Engine\\Up Arrow.dds";
    static constexpr const char* kRightArrowTexture = "Resources\\Engine\\Right Arrow.dds";
    static constexpr const char* kRotatorTexture = "Resources\\Engine\\Rotator.dds";
    static constexpr const char* kUpScaleArrowTexture = "Resources\\Engine\\Up Scale Arrow.dds";
    static constexpr const char* kRightScaleArrowTexture = "Resources\\Engine\\Right Scale Arrow.dds";

    static constexpr std::int32_t kMove = 0;
    static constexpr std::int32_t kRotate = 1;
    static constexpr std::int32_t kScale = 2;
    // The handle grabbed in move and scale mode.
    static constexpr std::int32_t kBothAxes = 0;
    static constexpr std::int32_t kYAxis = 1;
    static constexpr std::int32_t kXAxis = 2;

    TransformFrameSystem();

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;
    // The handles of the current mode, with the first editor camera.
    void OnRender() override;
    void OnPostRender() override {}

    bool IsDragging() const { return dragging; }
    std::int32_t GetMode() const { return mode; }
    const KV::KMFLOAT3& GetCentre() const { return centre; }

    void ComputeCentre();
    void UpdateMove(const KV::KMFLOAT2& p);
    void UpdateRotate(const KV::KMFLOAT2& p);
    void UpdateScale(const KV::KMFLOAT2& p);
    // The entities of the list that are selected and whose parent is not in it.
    std::vector<KV::Entity> GetRootEntities(const std::vector<KV::Entity>& list) const;

private:
    // Move and scale share everything but the field they change.
    void UpdateAxisHandles(const KV::KMFLOAT2& p, std::int32_t& axis, bool scaling);
    bool PressedNow() const;
    bool Held() const;

    std::int32_t mode = kMove;
    std::int32_t moveAxis = kBothAxes;
    std::int32_t scaleAxis = kBothAxes;
    KV::MouseState previousMouse;
    KV::MouseState currentMouse;
    KV::KMFLOAT3 centre{0.0f, 0.0f, 0.0f};
    KV::KMFLOAT2 lastMouse{0.0f, 0.0f};
    std::uint32_t program = 0;
    std::uint32_t spriteVao = 0;
    bool dragging = false;
};
