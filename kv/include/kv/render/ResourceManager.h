// The one owner of the GPU resources many entities share: fonts, meshes, shader
// programs and textures, each made once and found by name.
//
// GL objects must go while the context exists: the application calls Shutdown
// before it releases the GL context. The instance itself lives until process
// exit, with empty tables after Shutdown (and may be filled again under a new
// context).
#pragma once

#include "kv/render/MeshRegistry.h"
#include "kv/render/ShaderProgramCache.h"
#include "kv/render/TextureCache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KV {

struct FontData;

// The font system's loader. The resource manager owns it so that fonts and
// their glyph textures share its lifetime and are released first in Shutdown's
// reverse order. Until one is installed, GetFont yields null.
class FontSource {
public:
    virtual ~FontSource() = default;
    // The font of that file name (relative to the executable's folder), loaded on first use.
    virtual FontData* GetFont(const std::string& fileName) = 0;
    // Deletes every glyph texture; called while the GL context is current.
    virtual void Clear() = 0;
};

class ResourceManager {
public:
    static ResourceManager& Instance();

    ResourceManager() = default;
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Null when the file cannot be loaded.
    Texture* GetTexture(std::string fileName);
    // Compiled and linked on first use; the same record for the same pair.
    ShaderProgram* GetShaderProgram(std::string vertexPath, std::string fragmentPath);
    const VertexBuffer* GetMesh(std::string name);
    // 0 when no mesh has that name.
    std::uint32_t GetMeshVao(std::string name);
    FontData* GetFont(std::string fileName);

    void CreateMesh(std::string name, const VertexLayout& layout, const std::vector<float>& vertices);
    void DeleteMesh(std::string name);
    void ClearMeshes();
    void CreateSpriteQuad(std::string name, float halfWidth, float halfHeight);
    void CreatePlaneQuad(std::string name, float halfWidth, float halfHeight);
    void CreateColorQuad(std::string name, float halfWidth, float halfHeight);
    void CreateGrid(std::string name, float columns, float rows, float cellWidth, float cellHeight);

    MeshRegistry& GetMeshRegistry() { return meshes; }
    TextureCache& GetTextureCache() { return textures; }
    ShaderProgramCache& GetShaderPrograms() { return programs; }

    void SetFontSource(std::unique_ptr<FontSource> source);
    FontSource* GetFontSource() { return fonts.get(); }

    // Advances whenever a texture, program, mesh or font source is made or
    // released through this manager: what a frame shows may then differ even
    // where every handle drawn with is the same number.
    std::uint64_t GetChangeCount() const;

    // Releases every texture, program, mesh and glyph texture, in that order,
    // while the GL context is still current.
    void Shutdown();

private:
    // Declared in construction order; Shutdown and destruction go in reverse.
    std::unique_ptr<FontSource> fonts;
    MeshRegistry meshes;
    ShaderProgramCache programs;
    TextureCache textures;
    std::uint64_t changes = 0;
};

} // namespace KV
