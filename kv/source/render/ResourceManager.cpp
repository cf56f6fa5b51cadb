#include "kv/render/ResourceManager.h"

#include <GL/glew.h>

namespace KV {

namespace {

// Programs that never made a GL context (tools, tests of other areas that build
// default Renderers) get no resources instead of a call through a null entry point.
bool GLEntryPointsLoaded() {
    return glCreateShader != nullptr && glGenVertexArrays != nullptr;
}

} // namespace

ResourceManager& ResourceManager::Instance() {
    static ResourceManager instance;
    return instance;
}

ResourceManager::~ResourceManager() {
    Shutdown();
}

Texture* ResourceManager::GetTexture(std::string fileName) {
    if (!GLEntryPointsLoaded())
        return nullptr;
    return textures.GetOrLoad(fileName);
}

ShaderProgram* ResourceManager::GetShaderProgram(std::string vertexPath, std::string fragmentPath) {
    if (!GLEntryPointsLoaded())
        return nullptr;
    const std::size_t before = programs.Size();
    ShaderProgram* program = programs.GetOrLoad(vertexPath.c_str(), fragmentPath.c_str());
    if (programs.Size() != before)
        ++changes;
    return program;
}

const VertexBuffer* ResourceManager::GetMesh(std::string name) {
    return meshes.GetMesh(std::move(name));
}

std::uint32_t ResourceManager::GetMeshVao(std::string name) {
    return meshes.GetVao(std::move(name));
}

FontData* ResourceManager::GetFont(std::string fileName) {
    return fonts ? fonts->GetFont(fileName) : nullptr;
}

void ResourceManager::CreateMesh(std::string name, const VertexLayout& layout, const std::vector<float>& vertices) {
    ++changes;
    if (!GLEntryPointsLoaded())
        return;
    meshes.CreateMesh(std::move(name), layout, vertices);
}

void ResourceManager::DeleteMesh(std::string name) {
    ++changes;
    meshes.DeleteMesh(std::move(name));
}

void ResourceManager::ClearMeshes() {
    ++changes;
    meshes.Clear();
}

void ResourceManager::CreateSpriteQuad(std::string name, float halfWidth, float halfHeight) {
    ++changes;
    if (!GLEntryPointsLoaded())
        return;
    meshes.CreateSpriteQuad(std::move(name), halfWidth, halfHeight);
}

void ResourceManager::CreatePlaneQuad(std::string name, float halfWidth, float halfHeight) {
    ++changes;
    if (!GLEntryPointsLoaded())
        return;
    meshes.CreatePlaneQuad(std::move(name), halfWidth, halfHeight);
}

void ResourceManager::CreateColorQuad(std::string name, float halfWidth, float halfHeight) {
    ++changes;
    if (!GLEntryPointsLoaded())
        return;
    meshes.CreateColorQuad(std::move(name), halfWidth, halfHeight);
}

void ResourceManager::CreateGrid(std::string name, float columns, float rows, float cellWidth, float cellHeight) {
    ++changes;
    if (!GLEntryPointsLoaded())
        return;
    meshes.CreateGrid(std::move(name), columns, rows, cellWidth, cellHeight);
}

void ResourceManager::SetFontSource(std::unique_ptr<FontSource> source) {
    ++changes;
    if (fonts)
        fonts->Clear();
    fonts = std::move(source);
}

std::uint64_t ResourceManager::GetChangeCount() const {
    return changes + textures.GetChangeCount();
}

void ResourceManager::Shutdown() {
    ++changes;
    textures.Clear();
    programs.Clear();
    meshes.Clear();
    if (fonts)
        fonts->Clear();
}

} // namespace KV
