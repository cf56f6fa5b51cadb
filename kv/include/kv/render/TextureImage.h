// A texture file decoded on the CPU side, ready to be uploaded. The readers
// produce it without touching OpenGL, so they can be tested and fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KV {

enum class TexelFormat {
    Bgr8,  // 3 bytes per pixel, rows packed tightly
    Rgba8, // 4 bytes per pixel, rows packed tightly
    Dxt1,  // S3TC blocks of 8 bytes
    Dxt3,  // S3TC blocks of 16 bytes
    Dxt5,  // S3TC blocks of 16 bytes
};

bool IsBlockCompressed(TexelFormat format);
// Bytes per 4x4 block for the compressed formats, 0 for the others.
std::uint32_t BlockSize(TexelFormat format);

// One stored mip level: where its bytes lie in TextureImage::pixels.
struct TextureLevel {
    std::size_t offset = 0;
    std::size_t size = 0;
    int width = 0;
    int height = 0;
};

struct TextureImage {
    TexelFormat format = TexelFormat::Rgba8;
    int width = 0;  // of level 0
    int height = 0; // of level 0
    std::vector<std::uint8_t> pixels;
    std::vector<TextureLevel> levels; // at least one; every level lies inside pixels
};

} // namespace KV
