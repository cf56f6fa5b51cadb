// The named meshes: "Sprite" and "Plane" made at start-up, "Font" by the font
// system. Names are compared byte for byte ("sprite" is not "Sprite").
#pragma once

#include "kv/render/VertexBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace KV {

class MeshRegistry {
public:
    // Creates the mesh under the name. A name already registered keeps its mesh
    // (VAO ids handed out stay valid), and a layout with matrix codes or no data
    // is refused; both print one line on standard output.
    void CreateMesh(std::string name, const VertexLayout& layout, const std::vector<float>& vertices);
    void CreateSpriteQuad(std::string name, float halfWidth, float halfHeight);
    void CreatePlaneQuad(std::string name, float halfWidth, float halfHeight);
    void CreateColorQuad(std::string name, float halfWidth, float halfHeight);
    // A GL_LINES grid towards -x and -y from the origin.
    void CreateGrid(std::string name, float columns, float rows, float cellWidth, float cellHeight);

    // Null, or VAO 0, for a name that is not registered.
    const VertexBuffer* GetMesh(std::string name) const;
    std::uint32_t GetVao(std::string name) const;
    void BindMesh(std::string name) const;

    void DeleteMesh(std::string name);
    // Deletes every mesh; call while the GL context is current.
    void Clear();
    std::size_t Size() const { return meshes.size(); }

private:
    std::unordered_map<std::string, VertexBuffer> meshes;
};

} // namespace KV
