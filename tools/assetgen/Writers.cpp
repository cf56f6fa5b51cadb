/*
 * Writes in-memory images and float audio to disk: PNG via stb_image_write, block-compressed DDS
 * via stb_dxt, and 16-bit PCM WAV via libsndfile. The image writers read an Image's width, height
 * and tightly packed 4-byte RGBA rows. EncodeDds builds the whole DDS in memory, so WriteDds only
 * hands its bytes to WriteBytes, which also writes PNG files. Failures surface as
 * std::runtime_error naming the file.
 */
#include "Writers.h"

#include <sndfile.h>
#include <stb_dxt.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace {

// Stores v little-endian at out[at..at+3], so 0x12345678 becomes 78 56 34 12; out must already
// hold those four bytes.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
}

void WriteBytes(const std::filesystem::path& file, const void* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    // A failed open leaves the stream in a failed state, so this one check reports both open and
    // write errors.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void WritePng(const std::filesystem::path& file, const Image& image, int compressionLevel) {
    // This is a library-wide global, so the level also stays in effect for later PNG writes.
    stbi_write_png_compression_level = compressionLevel;
    const auto& rgba = image.rgba;
    std::vector<std::uint8_t> png;
    // The lambda captures nothing, so it converts to the plain function pointer stb expects; each
    // call appends the next chunk of encoded bytes.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    // The stride is width*4 because rows are packed RGBA with no padding; stb returns 0 on
    // failure.
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, rgba.data(), image.width * 4) == 0)
        throw std::runtime_error("PNG encoding failed for " + file.string());
    WriteBytes(file, png.data(), png.size());
}

std::vector<std::uint8_t> EncodeDds(const Image& image, Dxt format) {
    const int w = image.width, h = image.height;
    // Each DXT block covers 4x4 pixels, and partial blocks are not padded.
    if (w % 4 != 0 || h % 4 != 0) throw std::runtime_error("DDS sides must be multiples of 4");
    const int blockBytes = format == Dxt::Dxt1 ? 8 : 16;
    // For example, a 256x128 DXT1 image gives 64*32*8 = 16384 bytes.
    const std::size_t linear = std::size_t(w / 4) * (h / 4) * blockBytes;
    // 128 is the 4-byte magic plus the 124-byte header; zero-filling leaves unset header fields at
    // zero.
    std::vector<std::uint8_t> out(128 + linear, 0);
    std::memcpy(out.data(), "DDS ", 4);
    // Header fields, offsets relative to the header (file offset 4).
    constexpr std::uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPixelFormat = 0x1000, kMipCount = 0x20000,
                            kLinearSize = 0x80000, kFourCcFlag = 0x4, kTexture = 0x1000;
    Put32(out, 4 + 0, 124);
    Put32(out, 4 + 4, kCaps | kHeight | kWidth | kPixelFormat | kMipCount | kLinearSize);
    Put32(out, 4 + 8, std::uint32_t(h));
    Put32(out, 4 + 12, std::uint32_t(w));
    Put32(out, 4 + 16, std::uint32_t(linear));
    Put32(out, 4 + 24, 1);  // one level: the engine samples level 0 only
    // These are the pixel-format fields: its size of 32, the FourCC flag, and then the codec tag
    // at header offset 80.
    Put32(out, 4 + 72, 32);
    Put32(out, 4 + 76, kFourCcFlag);
    std::memcpy(&out[4 + 80], format == Dxt::Dxt1 ? "DXT1" : "DXT5", 4);
    Put32(out, 4 + 104, kTexture);

    const auto& rgba = image.rgba;
    std::uint8_t* dst = out.data() + 128;
    unsigned char block[64];
    for (int by = 0; by < h; by += 4) {
        // dst advances one block per step, so blocks are stored left to right within each row of
        // blocks, from the top row down.
        for (int bx = 0; bx < w; bx += 4, dst += blockBytes) {
            bool empty = true;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    const std::uint8_t* p = &rgba[(std::size_t(by + y) * w + bx + x) * 4];
                    std::memcpy(&block[(y * 4 + x) * 4], p, 4);
                    // A block counts as empty only if all 16 alpha bytes are zero.
                    empty = empty && p[3] == 0;
                }
            // Only DXT5 takes this shortcut; DXT1 blocks always go through stb.
            if (empty && format == Dxt::Dxt5) {
                // Fully transparent: alpha endpoints 0, every index 0; colour black.
                std::memset(dst, 0, 16);
                continue;
            }
            if (format == Dxt::Dxt1) {
                // The third argument selects alpha: 0 gives the 8-byte colour-only block, and 1
                // gives the 16-byte block.
                stb_compress_dxt_block(dst, block, 0, STB_DXT_HIGHQUAL);
            } else {
                stb_compress_dxt_block(dst, block, 1, STB_DXT_HIGHQUAL);
            }
        }
    }
    return out;
}

void WriteDds(const std::filesystem::path& file, const Image& image, Dxt format) {
    const auto bytes = EncodeDds(image, format);
    WriteBytes(file, bytes.data(), bytes.size());
}

void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int channels, int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (!sf) throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    // Quantise ourselves (round to nearest) so the bytes never depend on libsndfile's dither or clipping.
    std::vector<short> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    const sf_count_t written = sf_write_short(sf, pcm.data(), sf_count_t(pcm.size()));
    // The file is closed before the count is checked, so the handle is released even on a short
    // write.
    sf_close(sf);
    if (written != sf_count_t(pcm.size())) throw std::runtime_error("short write to " + file.string());
}

}  // namespace assetgen
