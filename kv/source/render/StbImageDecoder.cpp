// The one translation unit that compiles stb_image. Its code is not ours and
// not warning-clean, so its warnings are silenced for this file only.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wtype-limits"
#endif
#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// The formats textures come in are BMP and DDS (read by the engine), PNG,
// JPEG, TGA, PSD and HDR. stb_image's readers of the others (PNM, PIC, GIF)
// are left out: the packaged version of those reads past its buffers on
// broken files.
#define STBI_NO_PNM
#define STBI_NO_PIC
#define STBI_NO_GIF
// Allocations come zeroed: a JPEG scan may use a Huffman table that the file
// never defined, and stb_image reads that table's lookups as they are.
// Zeroed, such a table finds no code (the scan stops) instead of sending the
// decoder to a symbol past the table's end.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(pointer, size) std::realloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "kv/render/ImageReaders.h"

#include <climits>
#include <cstring>

namespace KV {

namespace {

// stb_image builds each Huffman table of a JPEG into room for 256 codes
// without checking how many the table declares: a table of more writes past
// it. Every place the decoder can take a table from starts right after the
// bytes FF C4 (a marker, or a marker found inside the entropy-coded data), so
// each such place is read here the way the decoder reads it, bytes past the
// end counting as 0 as they do there. A sound file is never refused: its
// tables hold at most 256 codes, and entropy-coded data holds no FF C4.
bool HasOversizedHuffmanTable(std::span<const std::uint8_t> file) {
    // A JPEG starts with the marker FF D8, which (like every marker) may be
    // preceded by more FF fill bytes.
    std::size_t start = 0;
    while (start < file.size() && file[start] == 0xFF)
        ++start;
    if (start == 0 || start >= file.size() || file[start] != 0xD8)
        return false; // not a JPEG
    const auto byte = [&](std::size_t at) -> std::uint32_t { return at < file.size() ? file[at] : 0; };
    for (std::size_t marker = start + 1; marker + 1 < file.size(); ++marker) {
        if (file[marker] != 0xFF || file[marker + 1] != 0xC4)
            continue;
        std::size_t at = marker + 2;
        long remaining = static_cast<long>(byte(at) << 8 | byte(at + 1)) - 2;
        at += 2;
        while (remaining > 0 && at < file.size()) {
            const std::uint32_t kind = byte(at++);
            if ((kind >> 4) > 1 || (kind & 15) > 3)
                break; // the decoder refuses the table itself
            std::size_t codes = 0;
            for (int length = 0; length < 16; ++length)
                codes += byte(at++);
            if (codes > 256)
                return true;
            at += codes;
            remaining -= 17 + static_cast<long>(codes);
        }
    }
    return false;
}

} // namespace

std::optional<TextureImage> DecodeImage(std::span<const std::uint8_t> file, std::string& error) {
    if (file.empty() || file.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "image file is empty or too large";
        return std::nullopt;
    }
    if (HasOversizedHuffmanTable(file)) {
        error = "image cannot be decoded: a JPEG Huffman table holds more than 256 codes";
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header's size is checked before stb_image allocates for it: a small
    // file may claim a picture of gigabytes.
    if (stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels) &&
        (width <= 0 || height <= 0 || width > MaxTextureDimension || height > MaxTextureDimension)) {
        error = "image size out of range";
        return std::nullopt;
    }
    stbi_uc* pixels =
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, STBI_rgb_alpha);
    if (!pixels) {
        error = std::string("image cannot be decoded: ") + stbi_failure_reason();
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > MaxTextureDimension || height > MaxTextureDimension) {
        stbi_image_free(pixels);
        error = "image size out of range";
        return std::nullopt;
    }
    TextureImage image;
    image.format = TexelFormat::Rgba8;
    image.width = width;
    image.height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    image.pixels.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    image.levels.push_back({0, size, width, height});
    return image;
}

} // namespace KV
