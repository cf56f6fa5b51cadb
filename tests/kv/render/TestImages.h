// Builders of small texture files in memory, for the reader and drawing tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KV::test {

inline void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PutU16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A 24-bit bottom-up BMP of one colour (b, g, r) with rows padded to 4 bytes.
inline std::vector<std::uint8_t> MakeBmp(int width, int height, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> bytes(54 + stride * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    PutU32(bytes, 10, 54);
    PutU32(bytes, 14, 40);
    PutU32(bytes, 18, static_cast<std::uint32_t>(width));
    PutU32(bytes, 22, static_cast<std::uint32_t>(height));
    PutU16(bytes, 26, 1);
    PutU16(bytes, 28, 24);
    PutU32(bytes, 34, static_cast<std::uint32_t>(stride * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 54 + y * stride + x * 3;
            bytes[at] = b;
            bytes[at + 1] = g;
            bytes[at + 2] = r;
        }
    return bytes;
}

// A DDS header for the given four-character code followed by dataBytes bytes of level data.
inline std::vector<std::uint8_t> MakeDds(const char* fourCc, std::uint32_t width, std::uint32_t height,
                                         std::uint32_t mipCount, std::uint32_t linearSize, std::size_t dataBytes) {
    std::vector<std::uint8_t> bytes(128 + dataBytes, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    PutU32(bytes, 4, 124);
    PutU32(bytes, 4 + 8, height);
    PutU32(bytes, 4 + 12, width);
    PutU32(bytes, 4 + 16, linearSize);
    PutU32(bytes, 4 + 24, mipCount);
    PutU32(bytes, 4 + 72, 32);
    PutU32(bytes, 4 + 76, 4); // DDPF_FOURCC
    std::memcpy(bytes.data() + 4 + 80, fourCc, 4);
    return bytes;
}

// One DXT1 block (8 bytes) of a single opaque colour given as RGB565.
inline void PutSolidDxt1Block(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t rgb565) {
    PutU16(bytes, offset, rgb565);
    PutU16(bytes, offset + 2, rgb565);
    PutU32(bytes, offset + 4, 0); // every texel takes colour 0
}

} // namespace KV::test
