/*
 * Owns one vertex array object and one buffer of float vertex data. Create checks the layout
 * through VertexLayoutStride, replaces any previous GL objects and uploads the data. It gives
 * attribute i location i, reading interleaved fields at increasing offsets within one stride.
 * Release and the destructor delete both objects. The move operations hand them over and leave the
 * source zeroed.
 */
#include "kv/render/VertexBuffer.h"

#include <GL/glew.h>

#include <cstdint>
#include <utility>

namespace KV {

VertexBuffer::~VertexBuffer() {
    Release();
}

VertexBuffer::VertexBuffer(VertexBuffer&& other) noexcept
    : vao(std::exchange(other.vao, 0)), vbo(std::exchange(other.vbo, 0)), stride(std::exchange(other.stride, 0)),
      vertexCount(std::exchange(other.vertexCount, 0)) {}

VertexBuffer& VertexBuffer::operator=(VertexBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        vao = std::exchange(other.vao, 0);
        vbo = std::exchange(other.vbo, 0);
        stride = std::exchange(other.stride, 0);
        vertexCount = std::exchange(other.vertexCount, 0);
    }
    return *this;
}

bool VertexBuffer::Create(const VertexLayout& layout, const std::vector<float>& vertices) {
    const auto layoutStride = VertexLayoutStride(layout);
    // A matrix attribute or a layout with no bytes fails here, before Release, so the old buffers
    // stay in place.
    if (!layoutStride)
        return false;
    Release();
    stride = *layoutStride;

    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);

    std::uintptr_t offset = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const auto location = static_cast<GLuint>(i);
        glEnableVertexAttribArray(location);
        // VertexLayoutStride already accepted every entry, so each one has a format.
        const VertexAttribFormat format = *VertexAttribFormatOf(layout[i]);
        // A format with no components is the default one returned for unknown codes. Its byte
        // count is 0, so skipping the offset step changes nothing.
        if (format.components == 0)
            continue; // carries no data but keeps its location
        const auto pointer = reinterpret_cast<const void*>(offset);
        // Double attributes stay double only where GL 4.1 provides the entry
        // point; a 3.3 context converts them to float attributes instead.
        if (format.isDouble && glVertexAttribLPointer != nullptr)
            glVertexAttribLPointer(location, format.components, GL_DOUBLE, static_cast<GLsizei>(stride), pointer);
        else
            glVertexAttribPointer(location, format.components, format.isDouble ? GL_DOUBLE : GL_FLOAT, GL_FALSE,
                                  static_cast<GLsizei>(stride), pointer);
        // With layout {Vec3, Vec2}, the stride is 20: location 0 reads from byte 0 and location 1
        // from byte 12.
        offset += format.bytes;
    }
    glBindVertexArray(0);
    // The attribute pointers already captured vbo, so unbinding the array buffer leaves the vertex
    // array intact.
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // stride / 4 is the float count per vertex. For example, 40 floats with stride 20 give 8
    // vertices, and a partial vertex at the end is dropped by the division.
    vertexCount = static_cast<std::uint32_t>(vertices.size() / (stride / 4));
    return true;
}

void VertexBuffer::Release() {
    if (vbo != 0)
        glDeleteBuffers(1, &vbo);
    if (vao != 0)
        glDeleteVertexArrays(1, &vao);
    vao = vbo = stride = vertexCount = 0;
}

} // namespace KV
