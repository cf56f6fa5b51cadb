#pragma once
// File writers: PNG (stb_image_write), DDS with DXT1/DXT5 blocks (stb_dxt), WAV
// (libsndfile). All of them give the same bytes for the same input.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"

namespace assetgen {

// stb's compression level is one global: every call while other threads write
// PNGs must use the default level.
void WritePng(const std::filesystem::path& file, const Image& image, int compressionLevel = 8);
void WriteDds(const std::filesystem::path& file, const Image& image, Dxt format);
// Interleaved samples in [-1, 1].
void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int channels, int sampleRate);

// The DDS container as the engine reads it: magic, a 124-byte header, level 0.
std::vector<std::uint8_t> EncodeDds(const Image& image, Dxt format);

}  // namespace assetgen
