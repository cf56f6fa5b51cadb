// Readers of texture files held in memory. None of them trusts a header: every
// size and offset is checked against the bytes actually present, so a broken
// file gives a reason in `error` and no image, never a read past the buffer.
#pragma once

#include "kv/render/TextureImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace KV {

// Uncompressed 24-bit bottom-up BMP (BITMAPINFOHEADER or a later header).
// Rows come out packed tightly, bottom row first, as BGR.
std::optional<TextureImage> ReadBmp(std::span<const std::uint8_t> file, std::string& error);

// DDS holding DXT1, DXT3 or DXT5 blocks with its stored mip levels. A mip count
// of 0 or 1 means the one top image; a count beyond the full chain is cut to it.
std::optional<TextureImage> ReadDds(std::span<const std::uint8_t> file, std::string& error);

// Every other format that stb_image reads (PNG, JPEG, TGA, ...), decoded to RGBA.
std::optional<TextureImage> DecodeImage(std::span<const std::uint8_t> file, std::string& error);

// Largest width or height any reader accepts; larger claims are refused before
// anything is allocated.
inline constexpr int MaxTextureDimension = 16384;

} // namespace KV
