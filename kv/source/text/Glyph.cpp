/*
 * Holds one font glyph's metrics and owns its GL texture name; a move hands the name over and
 * leaves 0 in the source, so the moved-from object's destructor deletes nothing.
 */
#include "kv/text/Glyph.h"

#include <GL/glew.h>

#include <utility>

namespace KV {

Glyph::Glyph(std::uint32_t textureId_, glm::ivec2 size_, glm::ivec2 bearing_, glm::ivec2 advance_)
    : textureId(textureId_), size(size_), bearing(bearing_), advance(advance_) {}

Glyph::~Glyph() {
    Release();
}

Glyph::Glyph(Glyph&& other) noexcept
    : textureId(std::exchange(other.textureId, 0u)), size(other.size), bearing(other.bearing), advance(other.advance) {}

Glyph& Glyph::operator=(Glyph&& other) noexcept {
    if (this != &other) {
        // The texture this object already holds is deleted first, so it is not lost when the
        // other's name takes its place.
        Release();
        textureId = std::exchange(other.textureId, 0u);
        size = other.size;
        bearing = other.bearing;
        advance = other.advance;
    }
    return *this;
}

void Glyph::Release() {
    // 0 means no texture; resetting to 0 makes a second Release, or the destructor after one, do
    // nothing.
    if (textureId != 0) {
        const GLuint name = textureId;
        glDeleteTextures(1, &name);
        textureId = 0;
    }
}

} // namespace KV
