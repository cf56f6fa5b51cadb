// Draws the text of every Font entity with a WorldTransform that is not
// Disabled, once per camera pass, in query order (texts are not sorted): one
// quad per glyph with the glyph's texture, the text's colour and the current
// camera's view and projection. Fonts load on the first pass that shows them.
//
// A drawable system in update group 3 with priority 0, so it draws after the
// sprites of the same camera pass. Its pass turns face culling off and depth
// writes on while it draws; afterwards, even in a pass without a camera,
// culling is on and depth writes are off.
#pragma once

#include "kv/ecs/ComponentSystem.h"

namespace KV {

class ShaderProgram;

class FontSystem : public DrawableComponentSystem {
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
    void OnUpdate() override {}
    void OnRender() override;
    bool FingerprintFrame(Fingerprint& print) override;

private:
    // Indices into the base's query list, in creation order.
    static constexpr std::size_t TextQuery = 0;
    static constexpr std::size_t CameraQuery = 1;

    ShaderProgram* program = nullptr;
};

} // namespace KV
