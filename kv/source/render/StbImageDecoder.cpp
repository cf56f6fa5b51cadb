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
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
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

std::optional<TextureImage> DecodeImage(std::span<const std::uint8_t> file, std::string& error) {
    if (file.empty() || file.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "image file is empty or too large";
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
