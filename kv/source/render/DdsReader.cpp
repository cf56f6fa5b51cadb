/*
 * Parses a DDS file held in memory into a TextureImage of DXT1, DXT3 or DXT5 block-compressed
 * levels. It checks the signature and header length, reads height, width, mip count and FourCC
 * from the 124-byte header, and rejects other formats and out-of-range sizes. Level sizes come
 * from the dimensions alone, and exactly those bytes after the header are copied. Each failure
 * returns nullopt with a reason written into error.
 */
#include "kv/render/ImageReaders.h"

#include "ByteReader.h"

#include <algorithm>
#include <cstring>

namespace KV {

namespace {

constexpr std::size_t MagicSize = 4;
constexpr std::size_t HeaderSize = 124;
// Level data starts right after the signature and header, at byte 128 of the file.
constexpr std::size_t DataOffset = MagicSize + HeaderSize;

// Offsets of the fields used, counted from the start of the header.
constexpr std::size_t HeightField = 8;
constexpr std::size_t WidthField = 12;
constexpr std::size_t MipCountField = 24;
constexpr std::size_t FourCcField = 80;

struct FourCcFormat {
    char code[4];
    TexelFormat format;
};

constexpr FourCcFormat FourCcFormats[] = {
    {{'D', 'X', 'T', '1'}, TexelFormat::Dxt1},
    {{'D', 'X', 'T', '3'}, TexelFormat::Dxt3},
    {{'D', 'X', 'T', '5'}, TexelFormat::Dxt5},
};

// Writes the reason and yields nullopt, so each check can return it in one line.
std::optional<TextureImage> Fail(std::string& error, const char* reason) {
    error = reason;
    return std::nullopt;
}

// Number of levels from the top image down to 1 x 1.
std::uint32_t FullChainLength(std::uint32_t width, std::uint32_t height) {
    std::uint32_t levels = 1;
    // Example: 256 x 64 halves 256 down to 1 in eight steps, giving 9 levels.
    for (std::uint32_t size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

} // namespace

std::optional<TextureImage> ReadDds(std::span<const std::uint8_t> file, std::string& error) {
    if (file.size() < MagicSize || std::memcmp(file.data(), "DDS ", MagicSize) != 0)
        return Fail(error, "not a DDS file (no \"DDS \" signature)");
    // The whole header must be present before any field is read from it.
    if (file.size() < DataOffset)
        return Fail(error, "DDS file shorter than its 128-byte header");

    const auto header = file.subspan(MagicSize, HeaderSize);
    const std::uint32_t height = detail::ReadU32(header, HeightField);
    const std::uint32_t width = detail::ReadU32(header, WidthField);
    const std::uint32_t mipCount = detail::ReadU32(header, MipCountField);

    const auto found = std::find_if(std::begin(FourCcFormats), std::end(FourCcFormats), [&](const FourCcFormat& entry) {
        // The four code bytes are compared exactly, so case matters.
        return std::memcmp(header.data() + FourCcField, entry.code, 4) == 0;
    });
    if (found == std::end(FourCcFormats))
        return Fail(error, "DDS is not DXT1, DXT3 or DXT5");
    if (width == 0 || height == 0 || width > MaxTextureDimension || height > MaxTextureDimension)
        return Fail(error, "DDS size out of range");

    // The level sizes follow from the dimensions alone; the header's linear size
    // is not needed and not trusted. A count of 0 still means the top image.
    const std::uint32_t levelCount = std::clamp<std::uint32_t>(mipCount, 1, FullChainLength(width, height));
    const std::size_t blockSize = BlockSize(found->format);

    TextureImage image;
    image.format = found->format;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    std::size_t offset = 0;
    std::uint32_t w = width;
    std::uint32_t h = height;
    for (std::uint32_t level = 0; level < levelCount; ++level) {
        // Dimensions round up to whole 4 x 4 blocks: a 5 x 3 level is 2 x 1 blocks, 16 bytes at a
        // block size of 8.
        const std::size_t size = std::size_t{(w + 3) / 4} * ((h + 3) / 4) * blockSize;
        image.levels.push_back({offset, size, static_cast<int>(w), static_cast<int>(h)});
        offset += size;
        // Halving stops at 1, so the last levels of a non-square image are 1 pixel in one
        // direction, and each still takes one block.
        w = std::max<std::uint32_t>(w / 2, 1);
        h = std::max<std::uint32_t>(h / 2, 1);
    }
    // DataOffset was checked above, so this subtraction does not wrap.
    if (file.size() - DataOffset < offset)
        return Fail(error, "DDS level data is truncated");

    // Only the computed level bytes are kept; anything after them is ignored, and level offsets
    // count from the start of pixels.
    image.pixels.assign(file.begin() + DataOffset, file.begin() + DataOffset + static_cast<std::ptrdiff_t>(offset));
    return image;
}

} // namespace KV
