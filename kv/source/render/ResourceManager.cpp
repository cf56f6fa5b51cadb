#include "kv/render/ResourceManager.h"

#include "platform/GL.h"

#include <GL/glew.h>

namespace KV {

namespace {

// Programs that never made a GL context (tools, tests of other areas that build
// default Renderers) get no resources instead of a call through a null entry
// point. Nor does a program whose context is gone: the entry points stay loaded,
// but what it made then would be cached as GL objects numbered 0 and handed to
// the next context as if they were real.
bool CanMakeGLObjects() {
    return glCreateShader != nullptr && glGenVertexArrays != nullptr && platform::HasCurrentGLContext();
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
    if (!CanMakeGLObjects())
        return nullptr;
    return textures.GetOrLoad(fileName);
}

ShaderProgram* ResourceManager::GetShaderProgram(std::string vertexPath, std::string fragmentPath) {
    if (!CanMakeGLObjects())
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
    if (!CanMakeGLObjects())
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
    if (!CanMakeGLObjects())
        return;
    meshes.CreateSpriteQuad(std::move(name), halfWidth, halfHeight);
}

void ResourceManager::CreatePlaneQuad(std::string name, float halfWidth, float halfHeight) {
    ++changes;
    if (!CanMakeGLObjects())
        return;
    meshes.CreatePlaneQuad(std::move(name), halfWidth, halfHeight);
}

void ResourceManager::CreateColorQuad(std::string name, float halfWidth, float halfHeight) {
    ++changes;
    if (!CanMakeGLObjects())
        return;
    meshes.CreateColorQuad(std::move(name), halfWidth, halfHeight);
}

void ResourceManager::CreateGrid(std::string name, float columns, float rows, float cellWidth, float cellHeight) {
    ++changes;
    if (!CanMakeGLObjects())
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
