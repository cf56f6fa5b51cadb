// One mesh on the GPU: a vertex array object with one buffer of interleaved
// floats, drawn with glDrawArrays. Owns both GL objects.
#pragma once

#include "kv/render/VertexLayout.h"

#include <cstdint>
#include <vector>

namespace KV {

class VertexBuffer {
public:
    VertexBuffer() = default;
    ~VertexBuffer();
    VertexBuffer(VertexBuffer&& other) noexcept;
    VertexBuffer& operator=(VertexBuffer&& other) noexcept;
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Makes the VAO and VBO, declares attribute i of the layout at location i
    // and uploads the floats. A layout that VertexLayoutStride refuses makes
    // nothing and returns false. Floats beyond the last whole vertex are
    // uploaded but not counted.
    bool Create(const VertexLayout& layout, const std::vector<float>& vertices);
    // Deletes both GL objects now.
    void Release();

    std::uint32_t GetVao() const { return vao; }
    std::uint32_t GetVbo() const { return vbo; }
    std::uint32_t GetStride() const { return stride; }
    std::uint32_t GetVertexCount() const { return vertexCount; }

private:
    std::uint32_t vao = 0;
    std::uint32_t vbo = 0;
    std::uint32_t stride = 0;
    std::uint32_t vertexCount = 0;
};

} // namespace KV
