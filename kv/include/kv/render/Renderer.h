// What makes an entity visible: the mesh to draw, its texture, the pair of
// shader files, the GL primitive mode and an opacity, with the GL handles those
// names resolve to cached in the record so that drawing never looks names up.
//
// A plain record copied by value through the entity store: texts live in fixed
// arrays (cut to 255 characters), and the per-entity shader values live in the
// UniformSetRegistry under uniformSetId. Copies share that set. The record never
// releases its set; RenderSystem does when the Renderer or its entity goes.
#pragma once

#include "kv/ecs/ComponentData.h"
#include "kv/render/UniformSet.h"
#include "kv/render/UniformSetRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace KV::COMPONENT {

struct Renderer : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::Renderer";
    static constexpr std::size_t TextSize = 256;
    static constexpr const char* DefaultVertexShader = "Resources\\Shaders\\PositionTexColorVertexShader.vs";
    static constexpr const char* DefaultFragmentShader = "Resources\\Shaders\\TexColorFragmentShader.fs";
    static constexpr int Triangles = 4; // GL_TRIANGLES

    // Resolves at once (ResetUniforms), which compiles the shader pair on its
    // first use and gives the record a new uniform set.
    Renderer(std::string texture = "", float alpha = 1.0f, std::string vertexShader = DefaultVertexShader,
             std::string fragmentShader = DefaultFragmentShader, std::string mesh = "Sprite",
             int drawMode = Triangles, bool enabled = true);

    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    // When dirty: a fresh uniform set from the program (a new id when the
    // record has none), with "mvp" = identity, "src" = (0, 0, 1, 1) and
    // "color" = (1, 1, 1, 1) where declared; then the mesh and texture handles.
    void ResetUniforms();
    // When dirty: resolves the handles again, keeping the uniform values; a new
    // program gets a fresh set into which the values of names it shares with the
    // old set (of the same type) are copied.
    void Refresh();

    std::string GetTexture() const { return texture; }
    std::string GetVertexShader() const { return vertexShader; }
    std::string GetFragmentShader() const { return fragmentShader; }
    std::string GetMesh() const { return mesh; }
    // Each sets dirty only when the text differs.
    void SetTexture(std::string name);
    void SetVertexShader(std::string path);
    void SetFragmentShader(std::string path);
    void SetMesh(std::string name);
    void SetAlpha(float value) { alpha = value; }
    void SetDrawMode(int mode) { drawMode = mode; }
    void MarkDirty() { dirty = true; }
    bool IsEnabled() const { return enabled; }

    // Stored only when the set exists and declares the name with type T.
    template <class T> void SetUniform(std::string name, const T& value) const {
        UniformSetRegistry::Instance().SetValue<T>(uniformSetId, std::move(name), value);
    }
    UniformSet GetUniforms() const { return UniformSetRegistry::Instance().Get(uniformSetId); }
    // Uploads every value of the set to the program bound by the caller.
    void UploadUniforms() const;

    char vertexShader[TextSize] = {};
    char fragmentShader[TextSize] = {};
    char mesh[TextSize] = {};
    char texture[TextSize] = {};
    float alpha = 1.0f;
    std::int32_t drawMode = Triangles;
    std::int32_t vertexCount = 0;    // cached: of mesh, 0 when there is no such mesh
    std::uint32_t program = 0;       // cached: linked from the two shader files
    std::uint32_t vao = 0;           // cached: of mesh, 0 when there is no such mesh
    std::uint32_t textureId = 0;     // cached: 0 when the texture cannot be loaded
    bool enabled = true;
    bool dirty = true;               // the cached fields must be resolved again
    std::uint64_t uniformSetId = 0;  // 0: none

private:
    void ResolveHandles();
};

} // namespace KV::COMPONENT
