/*
 * Keeps named vertex buffers. The shape helpers build a layout and vertices from the MeshVertices
 * functions and pass them to CreateMesh, which refuses a name already in use or a buffer that
 * fails to create, reporting either on standard output. Lookups by name give null or 0 for an
 * unknown name, and DeleteMesh and Clear drop entries.
 */
#include "kv/render/MeshRegistry.h"

#include "kv/render/MeshVertices.h"

#include <GL/glew.h>

#include <iostream>

namespace KV {

void MeshRegistry::CreateMesh(std::string name, const VertexLayout& layout, const std::vector<float>& vertices) {
    // A duplicate keeps the first mesh, and the new data is discarded.
    if (meshes.count(name)) {
        std::cout << "Mesh \"" << name << "\" already exists; the new one is not made\n";
        return;
    }
    VertexBuffer buffer;
    if (!buffer.Create(layout, vertices)) {
        std::cout << "Mesh \"" << name << "\" not made: its vertex layout has matrix attributes or no data\n";
        return;
    }
    // Only a buffer whose Create succeeded is stored.
    meshes.emplace(std::move(name), std::move(buffer));
}

void MeshRegistry::CreateSpriteQuad(std::string name, float halfWidth, float halfHeight) {
    CreateMesh(std::move(name), SpriteQuadLayout(), SpriteQuadVertices(halfWidth, halfHeight));
}

void MeshRegistry::CreatePlaneQuad(std::string name, float halfWidth, float halfHeight) {
    CreateMesh(std::move(name), PlaneQuadLayout(), PlaneQuadVertices(halfWidth, halfHeight));
}

void MeshRegistry::CreateColorQuad(std::string name, float halfWidth, float halfHeight) {
    CreateMesh(std::move(name), ColorQuadLayout(), ColorQuadVertices(halfWidth, halfHeight));
}

void MeshRegistry::CreateGrid(std::string name, float columns, float rows, float cellWidth, float cellHeight) {
    CreateMesh(std::move(name), GridLayout(), GridVertices(columns, rows, cellWidth, cellHeight));
}

const VertexBuffer* MeshRegistry::GetMesh(std::string name) const {
    const auto found = meshes.find(name);
    return found == meshes.end() ? nullptr : &found->second;
}

std::uint32_t MeshRegistry::GetVao(std::string name) const {
    const VertexBuffer* mesh = GetMesh(std::move(name));
    // An unknown name gives 0.
    return mesh ? mesh->GetVao() : 0;
}

void MeshRegistry::BindMesh(std::string name) const {
    // An unknown name leaves the current vertex array binding unchanged.
    if (const VertexBuffer* mesh = GetMesh(std::move(name)))
        glBindVertexArray(mesh->GetVao());
}

void MeshRegistry::DeleteMesh(std::string name) {
    // Erasing an unknown name does nothing.
    meshes.erase(name);
}

void MeshRegistry::Clear() {
    meshes.clear();
}

} // namespace KV
