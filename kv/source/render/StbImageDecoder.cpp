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

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

namespace KV {

namespace {

// stb_image builds each Huffman table of a JPEG into room for 256 codes
// without checking how many the table declares: a table of more writes past
// it. Such a file is refused before the decoder sees it. The tables checked
// are those the decoder would read: the JPEG's markers are walked the way
// stb_image walks them, segment by segment by their lengths, so that the
// bytes FF C4 inside a comment or an application segment (a thumbnail, a
// camera's notes) are passed over as the decoder passes them over. Where the
// decoder's way depends on the picture itself (after a scan's entropy-coded
// data, which it may leave at any marker there, or where its own end of the
// data falls), every way it could take is walked. Bytes past the end count as
// 0, as they do in the decoder.
class JpegTableCheck {
public:
    explicit JpegTableCheck(std::span<const std::uint8_t> file_) : file(file_), visited(file_.size() + 2, false) {}

    bool HasOversizedTable()
    {
        // A JPEG starts with the marker FF D8, which (like every marker) may
        // be preceded by more FF fill bytes.
        std::size_t at = 0;
        while (at < file.size() && file[at] == 0xFF)
            ++at;
        if (at == 0 || at >= file.size() || file[at] != 0xD8)
            return false; // not a JPEG
        const std::optional<std::size_t> frameEnd = WalkHeader(at + 1);
        if (oversized || !frameEnd)
            return oversized;
        // After the frame header the decoder reads the next marker at once.
        std::size_t next = *frameEnd;
        if (const std::optional<std::uint8_t> marker = NextMarker(next))
            pending.push_back({*marker, next});
        while (!pending.empty() && !oversized) {
            const Way way = pending.back();
            pending.pop_back();
            WalkImage(way.marker, way.next);
        }
        return oversized;
    }

private:
    // A marker the decoder has just read, and where it reads on.
    struct Way {
        std::uint8_t marker;
        std::size_t next;
    };

    std::uint32_t Byte(std::size_t at) const { return at < file.size() ? file[at] : 0u; }
    std::uint32_t Word(std::size_t at) const { return Byte(at) << 8 | Byte(at + 1); }

    // The decoder's reading of a marker at `at`: an FF, more FF fill bytes,
    // then the code. Nothing (with `at` one byte on) where no FF stands.
    std::optional<std::uint8_t> NextMarker(std::size_t& at) const
    {
        if (Byte(at) != 0xFF) {
            ++at;
            return std::nullopt;
        }
        while (Byte(at) == 0xFF && at < file.size())
            ++at;
        return static_cast<std::uint8_t>(Byte(at++));
    }

    // The segment of marker `m` whose length field starts at `at`, as the
    // decoder reads it outside a scan: where the next marker is read, or
    // nothing where the decoder gives up. Huffman tables are checked here.
    std::optional<std::size_t> Segment(std::uint8_t m, std::size_t at)
    {
        const std::uint32_t length = Word(at);
        if (m == 0xDD) // restart interval
            return length == 4 ? std::optional<std::size_t>(at + 4) : std::nullopt;
        if (m == 0xDB) { // quantisation tables
            long left = static_cast<long>(length) - 2;
            std::size_t table = at + 2;
            while (left > 0) {
                const std::uint32_t kind = Byte(table);
                if ((kind >> 4) > 1 || (kind & 15) > 3)
                    return std::nullopt;
                const std::size_t size = (kind >> 4) != 0 ? 129 : 65;
                table += size;
                left -= static_cast<long>(size);
            }
            return left == 0 ? std::optional<std::size_t>(at + length) : std::nullopt;
        }
        if (m == 0xC4) { // Huffman tables
            long left = static_cast<long>(length) - 2;
            std::size_t table = at + 2;
            while (left > 0) {
                const std::uint32_t kind = Byte(table++);
                if ((kind >> 4) > 1 || (kind & 15) > 3)
                    return std::nullopt;
                std::size_t codes = 0;
                for (int bits = 0; bits < 16; ++bits)
                    codes += Byte(table++);
                if (codes > 256) {
                    oversized = true;
                    return std::nullopt;
                }
                table += codes;
                left -= 17 + static_cast<long>(codes);
            }
            return left == 0 ? std::optional<std::size_t>(at + length) : std::nullopt;
        }
        if ((m >= 0xE0 && m <= 0xEF) || m == 0xFE) // application segments, comments
            return length >= 2 ? std::optional<std::size_t>(at + length) : std::nullopt;
        return std::nullopt; // a marker the decoder does not know here
    }

    static bool IsFrame(std::uint8_t m) { return m == 0xC0 || m == 0xC1 || m == 0xC2; }
    static bool IsRestart(std::uint8_t m) { return m >= 0xD0 && m <= 0xD7; }

    // From SOI to the end of the frame header; bytes between segments that
    // are no marker are passed over one by one, as the decoder passes them.
    std::optional<std::size_t> WalkHeader(std::size_t at)
    {
        std::optional<std::uint8_t> m = NextMarker(at);
        if (!m)
            return std::nullopt;
        while (!IsFrame(*m)) {
            const std::optional<std::size_t> next = Segment(*m, at);
            if (!next)
                return std::nullopt;
            at = *next;
            m = NextMarker(at);
            while (!m) {
                if (at >= file.size())
                    return std::nullopt;
                m = NextMarker(at);
            }
        }
        const std::uint32_t length = Word(at);
        if (length < 11 || length != 8 + 3 * Byte(at + 7))
            return std::nullopt;
        return at + length;
    }

    // From a marker after the frame header to the end of the picture or to
    // a scan, whose ways on are queued.
    void WalkImage(std::uint8_t m, std::size_t at)
    {
        while (!oversized && m != 0xD9) {
            if (at < visited.size()) {
                if (visited[at])
                    return; // walked already
                visited[at] = true;
            }
            if (m == 0xDA) {
                const std::uint32_t length = Word(at);
                const std::uint32_t components = Byte(at + 2);
                if (components < 1 || components > 4 || length != 6 + 2 * components)
                    return;
                QueueWaysOutOfScan(at + length);
                return;
            }
            if (m == 0xDC) { // number of lines
                if (Word(at) != 4)
                    return;
                at += 4;
            } else {
                const std::optional<std::size_t> next = Segment(m, at);
                if (!next)
                    return;
                at = *next;
            }
            const std::optional<std::uint8_t> marker = NextMarker(at);
            if (!marker)
                return;
            m = *marker;
        }
    }

    // The entropy-coded data from `at` runs to its first marker that is no
    // restart marker (FF 00 is a data byte). The decoder may stop reading it
    // anywhere before that marker and then take the byte after the next FF
    // as the marker that follows: every FF up to that marker is a way on.
    void QueueWaysOutOfScan(std::size_t at)
    {
        while (at < file.size()) {
            if (file[at] != 0xFF) {
                ++at;
                continue;
            }
            std::size_t next = at;
            const std::uint8_t m = *NextMarker(next);
            if (next <= file.size() && m != 0x00 && !IsRestart(m))
                pending.push_back({m, next});
            if (m != 0x00 && !IsRestart(m))
                return;
            at = next;
        }
    }

    std::span<const std::uint8_t> file;
    std::vector<bool> visited;
    std::vector<Way> pending;
    bool oversized = false;
};

bool HasOversizedHuffmanTable(std::span<const std::uint8_t> file) {
    return JpegTableCheck(file).HasOversizedTable();
}

// stb_image gathers a PNG's IDAT chunks in one buffer, which it grows to hold
// each chunk's length as the chunk's header states it before reading the
// chunk: a file of a few bytes whose chunk claims a gigabyte has it ask for
// up to 2 GiB, and only then find the bytes missing. The chunks are walked by
// their lengths, as the decoder reads them, up to IEND (whose length the
// decoder ignores, and after which it reads nothing), and a chunk whose data
// runs past the end of the file is refused before the decoder sees it. Such
// a file never decodes: the decoder, once at the end, reads zeros for the
// next chunk's header, which names no chunk it knows.
bool HasPngChunkPastTheEnd(std::span<const std::uint8_t> file) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < sizeof signature || !std::equal(std::begin(signature), std::end(signature), file.begin()))
        return false; // not a PNG
    const auto word = [&](std::size_t at) {
        return std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 | std::uint32_t{file[at + 2]} << 8 |
               std::uint32_t{file[at + 3]};
    };
    constexpr std::uint32_t iend = std::uint32_t{'I'} << 24 | std::uint32_t{'E'} << 16 | std::uint32_t{'N'} << 8 | 'D';
    // Each chunk: its data's length, its type, the data, a CRC of 4 bytes.
    std::size_t at = sizeof signature;
    while (file.size() - at >= 8) {
        const std::uint32_t length = word(at);
        if (word(at + 4) == iend)
            return false;
        if (length > file.size() - at - 8)
            return true;
        at += 8 + std::size_t{length};
        at += std::min<std::size_t>(4, file.size() - at); // the CRC, which the decoder does not check
    }
    // A header cut short: the decoder reads zeros for the rest and refuses them.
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
    if (HasPngChunkPastTheEnd(file)) {
        error = "image cannot be decoded: a PNG chunk runs past the end of the file";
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
