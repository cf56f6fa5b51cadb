#include "TestImages.h"

#include "kv/render/ImageReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

using namespace KV;
using KV::test::MakeBmp;
using KV::test::MakeDds;
using KV::test::PutU16;
using KV::test::PutU32;

namespace {

struct BrokenFile {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> breakIt;
};

} // namespace

TEST(BmpReader, ReadsPaddedRowsIntoTightBgrRows) {
    // Width 3: 9 bytes per row, stored padded to 12.
    auto file = MakeBmp(3, 2, 10, 20, 30);
    file[54 + 12] = 99; // first pixel of the second (upper) row
    std::string error;
    const auto image = ReadBmp(file, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->format, TexelFormat::Bgr8);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    ASSERT_EQ(image->pixels.size(), 18u);
    EXPECT_EQ(image->pixels[0], 10);
    EXPECT_EQ(image->pixels[2], 30);
    EXPECT_EQ(image->pixels[9], 99);
    ASSERT_EQ(image->levels.size(), 1u);
    EXPECT_EQ(image->levels[0].size, 18u);
}

TEST(BmpReader, IgnoresImageSizeFieldAndHonoursPixelOffset) {
    auto file = MakeBmp(2, 2, 1, 2, 3);
    PutU32(file, 34, 0); // image size 0 is allowed: the size follows from the dimensions
    // Move the pixels 8 bytes further and say so in the header.
    file.insert(file.begin() + 54, 8, 0xEE);
    PutU32(file, 10, 62);
    std::string error;
    const auto image = ReadBmp(file, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->pixels[0], 1);
    EXPECT_EQ(image->pixels.size(), 12u);
}

TEST(BmpReader, RefusesBrokenFiles) {
    const BrokenFile cases[] = {
        {"shorter than the header", [](auto& f) { f.resize(53); }},
        {"no signature", [](auto& f) { f[1] = 'X'; }},
        {"32 bits per pixel", [](auto& f) { PutU16(f, 28, 32); }},
        {"compressed", [](auto& f) { PutU32(f, 30, 1); }},
        {"width 0", [](auto& f) { PutU32(f, 18, 0); }},
        {"negative width", [](auto& f) { PutU32(f, 18, 0xFFFFFFF0u); }},
        {"height 0", [](auto& f) { PutU32(f, 22, 0); }},
        {"top-down (negative height)", [](auto& f) { PutU32(f, 22, 0xFFFFFFFEu); }},
        {"huge width", [](auto& f) { PutU32(f, 18, 0x7FFFFFFF); }},
        {"small info header", [](auto& f) { PutU32(f, 14, 12); }},
        {"pixel offset past the end", [](auto& f) { PutU32(f, 10, 0xFFFFFFF0u); }},
        {"pixel offset inside the header", [](auto& f) { PutU32(f, 10, 20); }},
        {"truncated pixels", [](auto& f) { f.resize(f.size() - 4); }}, // 3 bytes of pad, then data
        {"more rows than stored", [](auto& f) { PutU32(f, 22, 5); }},
    };
    for (const auto& c : cases) {
        auto file = MakeBmp(3, 3, 1, 2, 3);
        c.breakIt(file);
        std::string error;
        EXPECT_FALSE(ReadBmp(file, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(BmpReader, AcceptsAMissingPadOnTheLastRow) {
    auto file = MakeBmp(3, 2, 5, 6, 7);
    file.resize(file.size() - 3);
    std::string error;
    EXPECT_TRUE(ReadBmp(file, error)) << error;
}

TEST(DdsReader, MapsFourCcToFormatAndBlockSize) {
    struct Case {
        const char* code;
        TexelFormat format;
        std::size_t levelBytes; // 8 x 8 top level: 4 blocks
    };
    for (const Case& c : {Case{"DXT1", TexelFormat::Dxt1, 32}, Case{"DXT3", TexelFormat::Dxt3, 64},
                          Case{"DXT5", TexelFormat::Dxt5, 64}}) {
        std::string error;
        const auto image = ReadDds(MakeDds(c.code, 8, 8, 1, static_cast<std::uint32_t>(c.levelBytes), c.levelBytes), error);
        ASSERT_TRUE(image) << c.code << ": " << error;
        EXPECT_EQ(image->format, c.format);
        ASSERT_EQ(image->levels.size(), 1u);
        EXPECT_EQ(image->levels[0].size, c.levelBytes);
        EXPECT_EQ(image->pixels.size(), c.levelBytes);
    }
}

TEST(DdsReader, LaysOutMipLevels) {
    // 64 x 16 DXT5 with three levels: 1024, 256 and 64 bytes.
    std::string error;
    const auto image = ReadDds(MakeDds("DXT5", 64, 16, 3, 1024, 1344), error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->levels.size(), 3u);
    const TextureLevel expected[] = {{0, 1024, 64, 16}, {1024, 256, 32, 8}, {1280, 64, 16, 4}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(image->levels[i].offset, expected[i].offset) << i;
        EXPECT_EQ(image->levels[i].size, expected[i].size) << i;
        EXPECT_EQ(image->levels[i].width, expected[i].width) << i;
        EXPECT_EQ(image->levels[i].height, expected[i].height) << i;
    }
}

TEST(DdsReader, MipCountZeroStillGivesTheTopImage) {
    std::string error;
    const auto image = ReadDds(MakeDds("DXT1", 4, 4, 0, 8, 8), error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->levels.size(), 1u);
    EXPECT_EQ(image->levels[0].size, 8u);
}

TEST(DdsReader, CutsAMipCountBeyondTheFullChain) {
    // 8 x 2: levels 8x2, 4x1, 2x1, 1x1 — each one block of 8 bytes.
    std::string error;
    const auto image = ReadDds(MakeDds("DXT1", 8, 2, 9, 16, 16 + 8 * 3), error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->levels.size(), 4u);
    EXPECT_EQ(image->levels.back().width, 1);
    EXPECT_EQ(image->levels.back().height, 1);
}

TEST(DdsReader, RefusesBrokenFiles) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    auto shortHeader = MakeDds("DXT1", 4, 4, 1, 8, 8);
    shortHeader.resize(100);
    const Case cases[] = {
        {"empty", {}},
        {"no signature", {'D', 'D', 'S', 'X'}},
        {"header cut short", shortHeader},
        {"unknown four-character code", MakeDds("DXT2", 4, 4, 1, 8, 8)},
        {"uncompressed", MakeDds("\0\0\0\0", 4, 4, 1, 8, 8)},
        {"width 0", MakeDds("DXT1", 0, 4, 1, 8, 8)},
        {"huge", MakeDds("DXT5", 0xFFFFFFFF, 0xFFFFFFFF, 32, 16, 16)},
        {"level data truncated", MakeDds("DXT5", 8, 8, 1, 64, 63)},
        {"mip levels truncated", MakeDds("DXT1", 8, 8, 4, 32, 32)},
        {"linear size larger than the file", MakeDds("DXT1", 4, 4, 1, 0x7FFFFFFF, 4)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadDds(c.file, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(DdsReader, DoesNotTrustTheLinearSize) {
    // A linear size of 0 or far too large changes nothing: sizes follow from the dimensions.
    for (std::uint32_t linear : {0u, 8u, 123456u}) {
        std::string error;
        const auto image = ReadDds(MakeDds("DXT1", 4, 4, 1, linear, 8), error);
        ASSERT_TRUE(image) << linear << ": " << error;
        EXPECT_EQ(image->pixels.size(), 8u);
    }
}

TEST(ImageDecoder, RefusesWhatItCannotDecode) {
    std::string error;
    const std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(DecodeImage(garbage, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(DecodeImage({}, error));
    EXPECT_FALSE(error.empty());
}

TEST(ImageDecoder, DecodesTheBlankPngToWhiteRgba) {
    // Tests run beside the laid-out Resources tree.
    std::ifstream in("Resources/KV/Blank.png", std::ios::binary);
    ASSERT_TRUE(in) << "Resources/KV/Blank.png is missing";
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto image = DecodeImage(file, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->format, TexelFormat::Rgba8);
    EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width * image->height * 4));
    for (const std::uint8_t channel : image->pixels)
        EXPECT_EQ(channel, 255);
}

namespace {

// A PNG header (RGBA, 8 bits) of the given size followed by one empty data
// block and the end: far too little data for any picture of that size.
std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto chunk = [&](const char* type, std::vector<std::uint8_t> data) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(data.size() >> shift));
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        bytes.insert(bytes.end(), 4, 0); // the decoder does not check the CRC
    };
    std::vector<std::uint8_t> header;
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(value >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}); // zlib of nothing
    chunk("IEND", {});
    return bytes;
}

// An uncompressed 24-bit TGA header of the given size with no pixels.
std::vector<std::uint8_t> TgaHeaderOnly(std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    PutU16(bytes, 12, width);
    PutU16(bytes, 14, height);
    bytes[16] = 24;
    return bytes;
}

} // namespace

TEST(ImageDecoder, RefusesAClaimedSizePastTheLimitBeforeDecoding) {
    // The size is read from the header and refused at once: the decoder never
    // reserves room for a picture of that size nor reports a decoding fault.
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
    } cases[] = {
        {"PNG too wide", PngHeaderOnly(MaxTextureDimension + 1, 1)},
        {"PNG too tall", PngHeaderOnly(1, 30000)},
        {"TGA too wide", TgaHeaderOnly(MaxTextureDimension + 1, 2)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeImage(c.file, error)) << c.what;
        EXPECT_EQ(error, "image size out of range") << c.what;
    }
    // Within the limit the same broken file is a decoding fault.
    std::string error;
    EXPECT_FALSE(DecodeImage(PngHeaderOnly(4, 4), error));
    EXPECT_NE(error.find("cannot be decoded"), std::string::npos) << error;
}

TEST(ImageDecoder, RefusesAJpegHuffmanTableOfMoreThan256Codes) {
    // stb_image would build such a table past the room it has for 256 codes.
    const auto jpeg = [](std::vector<std::uint8_t> counts, std::size_t codes) {
        std::vector<std::uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xC4, 0, 0, 0x10};
        const std::size_t length = 2 + 1 + 16 + codes; // big-endian
        bytes[4] = static_cast<std::uint8_t>(length >> 8);
        bytes[5] = static_cast<std::uint8_t>(length);
        bytes.insert(bytes.end(), counts.begin(), counts.end());
        bytes.insert(bytes.end(), codes, 0x01);
        bytes.insert(bytes.end(), {0xFF, 0xD9});
        return bytes;
    };
    std::string error;
    auto oversized = jpeg(std::vector<std::uint8_t>(16, 255), 16 * 255);
    EXPECT_FALSE(DecodeImage(oversized, error));
    EXPECT_NE(error.find("more than 256 codes"), std::string::npos) << error;
    // Fill bytes may come before the first marker.
    oversized.insert(oversized.begin(), 3, 0xFF);
    error.clear();
    EXPECT_FALSE(DecodeImage(oversized, error));
    EXPECT_NE(error.find("more than 256 codes"), std::string::npos) << error;
    // 256 codes fit: that table is the decoder's to judge (here it lacks a frame).
    std::vector<std::uint8_t> full(16, 0);
    full[7] = 255; // 255 codes of length 8
    full[8] = 1;   // and one of length 9
    error.clear();
    EXPECT_FALSE(DecodeImage(jpeg(full, 256), error));
    EXPECT_EQ(error.find("more than 256 codes"), std::string::npos) << error;
    EXPECT_FALSE(error.empty());
}

TEST(ImageDecoder, DecodesBaselineAndProgressiveJpegs) {
    // Seeds of the decoder's fuzz target, made with a JPEG encoder from a 16x8
    // picture; the test programs run from build/bin.
    for (const char* name : {"baseline_16x8.jpg", "progressive_16x8.jpg", "gray_16x8.jpg"}) {
        std::ifstream in(std::string("../../fuzz/corpus/image_decoder/") + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        const auto image = DecodeImage(file, error);
        ASSERT_TRUE(image) << name << ": " << error;
        EXPECT_EQ(image->width, 16) << name;
        EXPECT_EQ(image->height, 8) << name;
    }
}

namespace {

std::vector<std::uint8_t> CorpusFile(const char* name) {
    std::ifstream in(std::string("../../fuzz/corpus/image_decoder/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A marker segment: FF, the marker, the length (which counts itself) and the payload.
std::vector<std::uint8_t> Segment(std::uint8_t marker, const std::vector<std::uint8_t>& payload) {
    const std::size_t length = payload.size() + 2;
    std::vector<std::uint8_t> bytes = {0xFF, marker, static_cast<std::uint8_t>(length >> 8),
                                       static_cast<std::uint8_t>(length)};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// FF C4 and what reads as a Huffman table of 16 x 255 = 4080 codes.
std::vector<std::uint8_t> OversizedTable() {
    std::vector<std::uint8_t> bytes = {0xFF, 0xC4, 0x10, 0x03, 0x00};
    bytes.insert(bytes.end(), 16, 0xFF);
    bytes.insert(bytes.end(), 4080, 0x01);
    return bytes;
}

std::vector<std::uint8_t> Inserted(std::vector<std::uint8_t> file, std::size_t at,
                                   const std::vector<std::uint8_t>& bytes) {
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
    return file;
}

} // namespace

TEST(ImageDecoder, TheJpegTableCheckReadsOnlyTheTablesTheDecoderReads) {
    // A valid 16 x 8 picture: its header segments, then from 609 its one scan,
    // whose entropy-coded data runs from 623 to the closing FF D9.
    const std::vector<std::uint8_t> plain = CorpusFile("baseline_16x8.jpg");
    ASSERT_EQ(plain.size(), 660u);
    ASSERT_EQ(plain[609], 0xFF);
    ASSERT_EQ(plain[610], 0xDA);
    std::string error;
    const auto reference = DecodeImage(plain, error);
    ASSERT_TRUE(reference) << error;

    const std::vector<std::uint8_t> table = OversizedTable();
    std::vector<std::uint8_t> exif = {'E', 'x', 'i', 'f', 0, 0};
    exif.insert(exif.end(), table.begin(), table.begin() + 21);
    std::vector<std::uint8_t> note(table.begin(), table.begin() + 21);
    const std::vector<std::uint8_t> comment = Segment(0xFE, note);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        bool decodes;
    };
    const Case cases[] = {
        // The bytes FF C4 inside a segment the decoder skips by its length.
        {"a comment after SOI holding FF C4", Inserted(plain, 2, comment), true},
        {"an Exif segment holding FF C4", Inserted(plain, 2, Segment(0xE1, exif)), true},
        {"a comment between the tables and the frame", Inserted(plain, 158, comment), true},
        {"a comment after the scan", Inserted(plain, 658, comment), true},
        {"the fuzz seed of a comment holding FF C4", CorpusFile("jpeg_comment_holding_ff_c4.jpg"), true},
        // Tables the decoder does build: refused, wherever they stand.
        {"a table right after SOI", Inserted(plain, 2, table), false},
        {"a table after a comment", Inserted(Inserted(plain, 2, table), 2, comment), false},
        {"a table after bytes between two segments", Inserted(plain, 20, Inserted(table, 0, {0x00, 0x12})), false},
        {"a table after the scan", Inserted(plain, 658, table), false},
        {"a table inside the entropy-coded data", Inserted(plain, 640, table), false},
        {"a table after a marker inside the entropy-coded data", Inserted(plain, 640, Inserted(table, 0, comment)),
         false},
    };
    for (const Case& c : cases) {
        error.clear();
        const auto image = DecodeImage(c.file, error);
        if (c.decodes) {
            ASSERT_TRUE(image) << c.what << ": " << error;
            EXPECT_EQ(image->width, 16) << c.what;
            EXPECT_EQ(image->height, 8) << c.what;
            EXPECT_EQ(image->pixels, reference->pixels) << c.what;
        } else {
            EXPECT_FALSE(image) << c.what;
            EXPECT_NE(error.find("more than 256 codes"), std::string::npos) << c.what << ": " << error;
        }
    }
}

namespace {

// A PNG chunk's header: the length its data claims (big-endian), then its type.
std::vector<std::uint8_t> ChunkHeader(std::uint32_t length, const char* type) {
    std::vector<std::uint8_t> bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    bytes.insert(bytes.end(), type, type + 4);
    return bytes;
}

} // namespace

TEST(ImageDecoder, RefusesAPngChunkThatRunsPastTheEndBeforeDecoding) {
    // A valid 2 x 2 picture: its IHDR at 8, its one IDAT at 33, its IEND in
    // the last 12 bytes.
    const std::vector<std::uint8_t> plain = CorpusFile("rgba_2x2.png");
    ASSERT_EQ(plain.size(), 83u);
    const std::size_t iend = plain.size() - 12;
    std::string error;
    const auto reference = DecodeImage(plain, error);
    ASSERT_TRUE(reference) << error;

    // The header of a data chunk claiming 1.2 GB, and the first 5 bytes of its data.
    std::vector<std::uint8_t> claim = ChunkHeader(1'200'000'000u, "IDAT");
    claim.insert(claim.end(), {0x78, 0x9c, 0x63, 0x60, 0x00});
    const std::vector<std::uint8_t> withoutEnd(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(iend));
    std::vector<std::uint8_t> ownClaim = plain;
    const std::vector<std::uint8_t> huge = ChunkHeader(1'200'000'000u, "IDAT");
    std::copy(huge.begin(), huge.end(), ownClaim.begin() + 33);
    std::vector<std::uint8_t> text = ChunkHeader(1000, "tEXt");
    text.insert(text.end(), {'a', 'b'});
    std::vector<std::uint8_t> longEnd = plain;
    longEnd[iend + 2] = 0x03; // IEND's length 768
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        bool decodes;
    };
    const Case cases[] = {
        // The decoder would grow its buffer to the claim before finding the
        // bytes missing.
        {"a second IDAT claiming 1.2 GB", Inserted(withoutEnd, withoutEnd.size(), claim), false},
        {"the fuzz seed of such a file", CorpusFile("png_idat_claiming_1_2_gb.png"), false},
        {"its one IDAT claiming 1.2 GB", ownClaim, false},
        {"a text chunk claiming more than the file holds", Inserted(withoutEnd, withoutEnd.size(), text), false},
        // What the decoder does not read is not judged: past IEND, and IEND's length.
        {"bytes after IEND that read as a chunk of 1.2 GB", Inserted(plain, plain.size(), claim), true},
        {"an IEND claiming more than the file holds", longEnd, true},
        {"an empty IDAT before the picture's", CorpusFile("png_empty_data_chunk_then_picture.png"), true},
    };
    for (const Case& c : cases) {
        error.clear();
        const auto image = DecodeImage(c.file, error);
        if (c.decodes) {
            ASSERT_TRUE(image) << c.what << ": " << error;
            EXPECT_EQ(image->pixels, reference->pixels) << c.what;
        } else {
            EXPECT_FALSE(image) << c.what;
            EXPECT_EQ(error, "image cannot be decoded: a PNG chunk runs past the end of the file") << c.what;
        }
    }
}

TEST(ImageDecoder, RefusesFormatsTexturesDoNotComeIn) {
    // PNM, PIC and GIF are refused with a reason: a 16-bit PNM with too little
    // data once made the decoder read past its buffer.
    const std::string pnm16 = std::string("P6\n2\n2 551\n") + '\xff' + std::string(4, '\0') + '\xff';
    const std::string gif = std::string("GIF89a\x02\x00\x02\x00\x80\x00\x00", 13) + std::string(6, '\0') +
                            std::string("\x2c\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x02\x44\x01\x00\x3b", 16);
    const std::string pic = std::string("\x53\x80\xf6\x34", 4) + std::string(84, ' ') + "PICT" +
                            std::string("\x00\x02\x00\x02", 4) + std::string(8, '\0');
    for (const std::string& text : {pnm16, gif, pic}) {
        const std::vector<std::uint8_t> file(text.begin(), text.end());
        std::string error;
        EXPECT_FALSE(DecodeImage(file, error)) << text.substr(0, 6);
        EXPECT_FALSE(error.empty());
    }
}
