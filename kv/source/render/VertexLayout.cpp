/*
 * Gives each vertex attribute type its component count, whether it is double, and its byte size.
 * VertexLayoutStride sums those sizes into a layout stride.
 */
#include "kv/render/VertexLayout.h"

namespace KV {

std::optional<VertexAttribFormat> VertexAttribFormatOf(VertexAttribType type) {
    switch (type) {
    case VertexAttribType::Float:
        return VertexAttribFormat{1, false, 4};
    case VertexAttribType::Double:
        return VertexAttribFormat{1, true, 8};
    case VertexAttribType::Vec2:
        return VertexAttribFormat{2, false, 8};
    case VertexAttribType::Vec3:
        return VertexAttribFormat{3, false, 12};
    case VertexAttribType::Vec4:
        return VertexAttribFormat{4, false, 16};
    default:
        break;
    }
    const auto code = static_cast<std::int32_t>(type);
    // Matrix types from Mat2 to Mat4 have no format, which makes the whole layout fail in
    // VertexLayoutStride.
    if (code >= static_cast<std::int32_t>(VertexAttribType::Mat2) && code <= static_cast<std::int32_t>(VertexAttribType::Mat4))
        return std::nullopt;
    return VertexAttribFormat{}; // negative or above 13: no data
}

// Any matrix entry, an empty layout, or a layout made only of no-data entries returns nullopt. For
// example, {Float, Vec4} gives 4 + 16 = 20.
std::optional<std::uint32_t> VertexLayoutStride(const VertexLayout& layout) {
    std::uint32_t stride = 0;
    for (const VertexAttribType type : layout) {
        const auto format = VertexAttribFormatOf(type);
        if (!format)
            return std::nullopt;
        stride += format->bytes;
    }
    if (stride == 0)
        return std::nullopt;
    return stride;
}

} // namespace KV
