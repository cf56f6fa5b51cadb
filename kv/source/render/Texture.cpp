/*
 * Wraps one OpenGL 2D texture name. The constructor generates the name, and Release and the
 * destructor delete it. The move operations hand the name over and leave the source with id 0.
 * Upload maps the image's texel format to GL enums through GlFormatOf and sets clamp-to-edge
 * wrapping and linear filtering. It then sends either every listed mip level of block-compressed
 * data or the single uncompressed level. It leaves GL_TEXTURE_2D bound to 0, so Bind must be
 * called before drawing.
 */
#include "kv/render/Texture.h"

#include <GL/glew.h>

#include <utility>

namespace KV {

namespace {

// The S3TC enumerants, written here as the values the extension defines.
constexpr GLenum CompressedRgbaDxt1 = 0x83F1;
constexpr GLenum CompressedRgbaDxt3 = 0x83F2;
constexpr GLenum CompressedRgbaDxt5 = 0x83F3;

struct GlFormat {
    GLint internalFormat;
    // Zero for the block-compressed formats, whose upload takes no pixel format.
    GLenum pixelFormat; // uncompressed only
};

GlFormat GlFormatOf(TexelFormat format) {
    switch (format) {
    case TexelFormat::Bgr8:
        return {GL_RGB, GL_BGR};
    case TexelFormat::Rgba8:
        return {GL_RGBA, GL_RGBA};
    case TexelFormat::Dxt1:
        return {CompressedRgbaDxt1, 0};
    case TexelFormat::Dxt3:
        return {CompressedRgbaDxt3, 0};
    case TexelFormat::Dxt5:
        return {CompressedRgbaDxt5, 0};
    }
    // Reached only for a value outside the listed enumerators; it falls back to the Rgba8 pair.
    return {GL_RGBA, GL_RGBA};
}

} // namespace

Texture::Texture() {
    glGenTextures(1, &id);
}

Texture::~Texture() {
    Release();
}

Texture::Texture(Texture&& other) noexcept
    : id(std::exchange(other.id, 0)), width(std::exchange(other.width, 0)), height(std::exchange(other.height, 0)) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        Release();
        id = std::exchange(other.id, 0);
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
    }
    return *this;
}

void Texture::Upload(const TextureImage& image) {
    width = image.width;
    height = image.height;
    const GlFormat format = GlFormatOf(image.format);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (IsBlockCompressed(image.format)) {
        for (std::size_t level = 0; level < image.levels.size(); ++level) {
            const TextureLevel& l = image.levels[level];
            // Each level is a byte range of image.pixels that starts at l.offset and is l.size
            // long. With an empty level list, nothing is uploaded.
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLenum>(format.internalFormat),
                                   l.width, l.height, 0, static_cast<GLsizei>(l.size), image.pixels.data() + l.offset);
        }
    } else {
        // The readers pack rows tightly, whatever alignment other uploads left behind.
        GLint alignment = 4;
        // The current unpack alignment is saved here and restored after the upload. With the
        // default of 4, a Bgr8 image 3 texels wide (9 bytes per row) would be read as if each row
        // were padded to 12.
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Only level 0 is uploaded, sized from the image's own width and height; image.levels is
        // not read on this path.
        glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, width, height, 0, format.pixelFormat, GL_UNSIGNED_BYTE,
                     image.pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture::Bind() const {
    glBindTexture(GL_TEXTURE_2D, id);
}

void Texture::Release() {
    // Id 0 marks a moved-from or already released object, so a second Release or a destructor
    // after a move makes no GL call.
    if (id != 0) {
        glDeleteTextures(1, &id);
        id = 0;
    }
}

} // namespace KV
