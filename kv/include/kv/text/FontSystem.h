// Draws the text of every Font entity with a WorldTransform that is not
// Disabled, once per camera pass: one quad per glyph with the glyph's texture,
// the text's colour and the current camera's view and projection. Fonts load on
// the first pass that shows them.
//
// In a world with a RenderSystem the texts are drawn in its pass, each by its
// world z among the sprites (a text over a sprite of its own depth), so that a
// menu in front of a text covers it. Alone, it draws them itself in query order.
//
// A drawable system in update group 3 with priority 0. Each text turns face
// culling off and depth writes on while it draws; after its own pass, even
// without a camera, culling is on and depth writes are off.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/render/DepthDrawSource.h"
#include "kv/text/Font.h"
#include "kv/transform/WorldTransform.h"

#include <vector>

namespace KV {

class RenderSystem;
class ShaderProgram;

class FontSystem : public DrawableComponentSystem, public DepthDrawSource {
public:
    static constexpr const char* MeshName = "Font";
    static constexpr const char* VertexShader = "Resources\\Shaders\\FontShader.vs";
    static constexpr const char* FragmentShader = "Resources\\Shaders\\FontShader.fs";

    FontSystem() = default;
    ~FontSystem() override = default;

    // Makes the "Font" mesh and the font program, installs the font manager as
    // the resource manager's font source if there is none, registers Font and
    // builds the queries.
    void OnCreate(std::uint32_t capacity) override;
    void OnDestroy() override;
    void OnUpdate() override {}
    void OnRender() override;
    std::vector<float> CollectDepths() override;
    void DrawAtDepth(std::size_t item, const glm::mat4& viewProjection) override;
    bool FingerprintFrame(Fingerprint& print) override;

private:
    // Indices into the base's query list, in creation order.
    static constexpr std::size_t TextQuery = 0;
    static constexpr std::size_t CameraQuery = 1;

    // Draws one text; the program and the mesh are bound by the caller.
    void DrawText(const COMPONENT::Font& font, const COMPONENT::WorldTransform& transform,
                  const glm::mat4& viewProjection, std::int32_t mvpLocation, std::int32_t colorLocation);

    ShaderProgram* program = nullptr;
    RenderSystem* renderSystem = nullptr; // draws the texts in its pass when set
    // The texts of the latest collection.
    std::vector<COMPONENT::Font> collectedFonts;
    std::vector<COMPONENT::WorldTransform> collectedTransforms;
};

} // namespace KV
