/*
 * Decodes an uncompressed, bottom-up, 24-bit BMP held in memory into a one-level Bgr8
 * TextureImage, or returns nullopt with a reason in error. It first checks the length against the
 * 54-byte header and the signature, then reads the header fields little-endian at fixed offsets.
 * Each unsupported case is rejected before any pixel is touched. Rows are then copied in stored
 * order with their padding dropped.
 */
#include "kv/render/ImageReaders.h"

#include "ByteReader.h"

#include <cstring>

namespace KV {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40; // BITMAPINFOHEADER; later headers are longer
constexpr std::size_t MinimumHeaderSize = FileHeaderSize + InfoHeaderSize;

std::optional<TextureImage> Fail(std::string& error, const char* reason) {
    error = reason;
    return std::nullopt;
}

} // namespace

std::optional<TextureImage> ReadBmp(std::span<const std::uint8_t> file, std::string& error) {
    using detail::ReadI32;
    using detail::ReadU16;
    using detail::ReadU32;

    if (file.size() < MinimumHeaderSize)
        return Fail(error, "BMP file shorter than its 54-byte header");
    if (file[0] != 'B' || file[1] != 'M')
        return Fail(error, "not a BMP file (no \"BM\" signature)");

    const std::uint32_t pixelOffset = ReadU32(file, 10);
    const std::uint32_t infoSize = ReadU32(file, 14);
    const std::int32_t width = ReadI32(file, 18);
    const std::int32_t height = ReadI32(file, 22);
    const std::uint16_t bitCount = ReadU16(file, 28);
    const std::uint32_t compression = ReadU32(file, 30);

    // A longer info header passes, but only its leading fields are read.
    if (infoSize < InfoHeaderSize)
        return Fail(error, "BMP with an unsupported (OS/2) info header");
    if (bitCount != 24)
        return Fail(error, "BMP is not 24 bits per pixel");
    if (compression != 0)
        return Fail(error, "BMP is compressed");
    if (width <= 0 || width > MaxTextureDimension)
        return Fail(error, "BMP width out of range");
    // Height must be positive, which also keeps height - 1 below from underflowing.
    if (height <= 0 || height > MaxTextureDimension)
        return Fail(error, "BMP height out of range (top-down or empty images are not supported)");
    // After this check pixelOffset is at most file.size(), so the subtraction in the truncation
    // test cannot wrap.
    if (pixelOffset < FileHeaderSize + infoSize || pixelOffset > file.size())
        return Fail(error, "BMP pixel data offset lies outside the file");

    // Rows are stored padded to 4 bytes; the last row's padding may be missing.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // Width 5 gives rowBytes 15 and stride 16; with height 3 the data needs 16*2+15=47 bytes.
    const std::size_t storedStride = (rowBytes + 3) & ~std::size_t{3};
    const std::size_t needed = storedStride * static_cast<std::size_t>(height - 1) + rowBytes;
    if (file.size() - pixelOffset < needed)
        return Fail(error, "BMP pixel data is truncated");

    TextureImage image;
    image.format = TexelFormat::Bgr8;
    image.width = width;
    image.height = height;
    image.pixels.resize(rowBytes * static_cast<std::size_t>(height));
    // Row order is kept as stored, so image row 0 is the file's first stored row.
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row)
        std::memcpy(image.pixels.data() + row * rowBytes, file.data() + pixelOffset + row * storedStride, rowBytes);
    // A single level spanning all the pixels from offset 0.
    image.levels.push_back({0, image.pixels.size(), width, height});
    return image;
}

} // namespace KV
