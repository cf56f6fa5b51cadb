#include "GLTestContext.h"
#include "TestImages.h"

#include "kv/render/TextureCache.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

using namespace KV;
using KV::test::GLTest;

namespace {

// RGBA of texel (0, 0) of the texture's level.
std::array<std::uint8_t, 4> FirstTexel(const Texture& texture, int level = 0) {
    GLint width = 0, height = 0;
    texture.Bind();
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return {pixels[0], pixels[1], pixels[2], pixels[3]};
}

int LevelWidth(const Texture& texture, int level) {
    GLint width = 0;
    texture.Bind();
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    return width;
}

// A DDS of solid DXT1 blocks (pure red, RGB565 0xF800) for every stored level.
std::vector<std::uint8_t> RedDxt1(std::uint32_t size, std::uint32_t mipCount, std::uint32_t storedLevels) {
    std::size_t bytes = 0;
    for (std::uint32_t level = 0, s = size; level < storedLevels; ++level, s = s > 1 ? s / 2 : 1)
        bytes += std::size_t{(s + 3) / 4} * ((s + 3) / 4) * 8;
    auto file = test::MakeDds("DXT1", size, size, mipCount, static_cast<std::uint32_t>(bytes), bytes);
    for (std::size_t at = 128; at < file.size(); at += 8)
        test::PutSolidDxt1Block(file, at, 0xF800);
    return file;
}

} // namespace

using TextureCacheTest = GLTest;

TEST_F(TextureCacheTest, LoadsEachNameOnceAndKeepsIt) {
    WriteFile("once.bmp", test::MakeBmp(2, 2, 10, 20, 30));
    TextureCache cache(folder.string());
    Texture* first = cache.GetOrLoad("once.bmp");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetId(), 0u);
    std::filesystem::remove(folder / "once.bmp");
    EXPECT_EQ(cache.GetOrLoad("once.bmp"), first); // not read again
    EXPECT_EQ(cache.Size(), 1u);
}

TEST_F(TextureCacheTest, BmpIsUploadedAsRgb) {
    WriteFile("pixel.bmp", test::MakeBmp(3, 2, 10, 20, 30));
    TextureCache cache(folder.string());
    const Texture* texture = cache.GetOrLoad("pixel.bmp");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 3);
    EXPECT_EQ(texture->GetHeight(), 2);
    EXPECT_EQ(FirstTexel(*texture), (std::array<std::uint8_t, 4>{30, 20, 10, 255}));
}

TEST_F(TextureCacheTest, DdsUploadsItsLevels) {
    WriteFile("red.dds", RedDxt1(16, 3, 3));
    WriteFile("zero.dds", RedDxt1(4, 0, 1));
    TextureCache cache(folder.string());
    const Texture* red = cache.GetOrLoad("red.dds");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(FirstTexel(*red), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(LevelWidth(*red, 2), 4);
    // A mip count of 0 still uploads the one image.
    const Texture* zero = cache.GetOrLoad("zero.dds");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(LevelWidth(*zero, 0), 4);
    EXPECT_EQ(FirstTexel(*zero), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
}

TEST_F(TextureCacheTest, ExtensionsAreMatchedExactly) {
    // Upper-case extensions and names without a '.' go through stb_image, which
    // reads a BMP (as RGBA) but not a DDS.
    WriteFile("upper.BMP", test::MakeBmp(2, 2, 0, 0, 255));
    WriteFile("upper.DDS", RedDxt1(4, 1, 1));
    WriteFile("nodot", test::MakeBmp(2, 2, 0, 0, 255));
    TextureCache cache(folder.string());
    ASSERT_NE(cache.GetOrLoad("upper.BMP"), nullptr);
    EXPECT_EQ(FirstTexel(*cache.GetOrLoad("upper.BMP")), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_NE(cache.GetOrLoad("nodot"), nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.GetOrLoad("upper.DDS"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("upper.DDS"), std::string::npos);
    EXPECT_EQ(TextureCache::GetFileExtension("a.b.png"), "png");
    EXPECT_EQ(TextureCache::GetFileExtension("Blank"), "Blank");
}

TEST_F(TextureCacheTest, NamesDifferingInCaseAreTwoEntries) {
    WriteFile("Case.bmp", test::MakeBmp(1, 1, 0, 0, 0));
    WriteFile("case.bmp", test::MakeBmp(1, 1, 0, 0, 0));
    TextureCache cache(folder.string());
    EXPECT_NE(cache.GetOrLoad("Case.bmp"), cache.GetOrLoad("case.bmp"));
    EXPECT_EQ(cache.Size(), 2u);
}

// A camera's or an editor's JPEG may carry the bytes FF C4 in a comment or an
// application segment: it loads like any other picture.
TEST_F(TextureCacheTest, AJpegWithFfC4InAComment) {
    std::ifstream in("../../fuzz/corpus/image_decoder/jpeg_comment_holding_ff_c4.jpg", std::ios::binary);
    ASSERT_TRUE(in);
    WriteFile("comment.jpg", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    TextureCache cache(folder.string());
    testing::internal::CaptureStdout();
    const Texture* texture = cache.GetOrLoad("comment.jpg");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 16);
    EXPECT_EQ(texture->GetHeight(), 8);
    EXPECT_EQ(LevelWidth(*texture, 0), 16);
}

// A PNG of a few bytes whose data chunk claims 1.2 GB is refused with its
// line before the decoder reserves room for the claim.
TEST_F(TextureCacheTest, APngChunkPastTheEndOfItsFileGivesALine) {
    std::ifstream in("../../fuzz/corpus/image_decoder/png_idat_claiming_1_2_gb.png", std::ios::binary);
    ASSERT_TRUE(in);
    WriteFile("claim.png", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    TextureCache cache(folder.string());
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.GetOrLoad("claim.png"), nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("claim.png"), std::string::npos) << output;
    EXPECT_NE(output.find("a PNG chunk runs past the end of the file"), std::string::npos) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

TEST_F(TextureCacheTest, MissingAndBrokenFilesGiveALineAndNoEntry) {
    auto truncated = test::MakeBmp(4, 4, 1, 2, 3);
    truncated.resize(60);
    WriteFile("truncated.bmp", truncated);
    WriteFile("garbage.png", {1, 2, 3, 4, 5});
    WriteFile("bad.dds", test::MakeDds("DXT5", 1u << 20, 1u << 20, 1, 16, 16));
    TextureCache cache(folder.string());
    for (const char* name : {"missing.png", "truncated.bmp", "garbage.png", "bad.dds"}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(cache.GetOrLoad(name), nullptr) << name;
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find(name), std::string::npos) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
    EXPECT_EQ(cache.Size(), 0u);
}

// A missing texture drawn every frame says so once, and is still looked for
// on every request: once the file is there it loads.
TEST_F(TextureCacheTest, AFailingNameIsReportedOnceAndStillRetried) {
    TextureCache cache(folder.string());
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 60; ++frame)
        EXPECT_EQ(cache.GetOrLoad("late.bmp"), nullptr);
    EXPECT_EQ(cache.GetOrLoad("other.png"), nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
    EXPECT_NE(output.find("other.png"), std::string::npos) << output;

    WriteFile("late.bmp", test::MakeBmp(4, 4, 1, 2, 3));
    EXPECT_NE(cache.GetOrLoad("late.bmp"), nullptr);
}

// Decoding ahead of time changes nothing of what the cache gives and says: the
// same texels, the same one line for a missing or broken file, the same retry.
TEST_F(TextureCacheTest, PrefetchedNamesLoadAsTheyWouldWithoutIt) {
    WriteFile("ahead.bmp", test::MakeBmp(2, 2, 10, 20, 30));
    WriteFile("ahead.dds", RedDxt1(8, 1, 1));
    WriteFile("garbage.png", {1, 2, 3, 4, 5});
    TextureCache cache(folder.string());
    cache.Prefetch({"ahead.bmp", "ahead.dds", "garbage.png", "missing.png", "ahead.bmp"});

    Texture* bmp = cache.GetOrLoad("ahead.bmp");
    ASSERT_NE(bmp, nullptr);
    const auto texel = FirstTexel(*bmp);
    EXPECT_EQ(texel[0], 30); // the file stores blue, green, red
    EXPECT_EQ(texel[1], 20);
    EXPECT_EQ(texel[2], 10);
    Texture* dds = cache.GetOrLoad("ahead.dds");
    ASSERT_NE(dds, nullptr);
    EXPECT_EQ(FirstTexel(*dds)[0], 255);
    EXPECT_EQ(cache.GetOrLoad("ahead.bmp"), bmp);

    for (const char* name : {"garbage.png", "missing.png"}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(cache.GetOrLoad(name), nullptr) << name;
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find(name), std::string::npos) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
    // A failed decode is not kept: the file, once there, loads.
    testing::internal::CaptureStdout();
    cache.Prefetch({"late.bmp"});
    EXPECT_EQ(cache.GetOrLoad("late.bmp"), nullptr);
    testing::internal::GetCapturedStdout();
    WriteFile("late.bmp", test::MakeBmp(2, 2, 1, 2, 3));
    EXPECT_NE(cache.GetOrLoad("late.bmp"), nullptr);
    EXPECT_EQ(cache.Size(), 3u);
}

TEST_F(TextureCacheTest, ARemovedNameIsLoadedAgainFromItsFile) {
    WriteFile("gone.bmp", test::MakeBmp(2, 2, 10, 20, 30));
    TextureCache cache(folder.string());
    ASSERT_NE(cache.GetOrLoad("gone.bmp"), nullptr);
    const std::uint64_t changes = cache.GetChangeCount();
    EXPECT_TRUE(cache.Remove("gone.bmp"));
    EXPECT_FALSE(cache.Remove("gone.bmp"));
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_GT(cache.GetChangeCount(), changes) << "a frame drawn with the old texture must be drawn again";
    WriteFile("gone.bmp", test::MakeBmp(2, 2, 1, 2, 3));
    const Texture* again = cache.GetOrLoad("gone.bmp");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(FirstTexel(*again), (std::array<std::uint8_t, 4>{3, 2, 1, 255}));
    // A decode asked for ahead is dropped with the name.
    cache.Prefetch({"gone.bmp", "ahead.bmp"});
    EXPECT_FALSE(cache.Remove("ahead.bmp"));
    WriteFile("ahead.bmp", test::MakeBmp(2, 2, 7, 8, 9));
    const Texture* ahead = cache.GetOrLoad("ahead.bmp");
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(FirstTexel(*ahead), (std::array<std::uint8_t, 4>{9, 8, 7, 255}));
}

// Emptying the cache (or destroying it) while decodes run waits for them.
TEST_F(TextureCacheTest, ClearingWhilePrefetchingIsSafe) {
    for (int i = 0; i < 8; ++i)
        WriteFile("p" + std::to_string(i) + ".bmp", test::MakeBmp(64, 64, 1, 2, 3));
    TextureCache cache(folder.string());
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i)
        names.push_back("p" + std::to_string(i) + ".bmp");
    cache.Prefetch(names);
    ASSERT_NE(cache.GetOrLoad("p0.bmp"), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    ASSERT_NE(cache.GetOrLoad("p7.bmp"), nullptr);
    cache.Prefetch(names);
}

TEST_F(TextureCacheTest, ResourceManagerResolvesBackslashNamesBesideTheExecutable) {
    std::filesystem::create_directories(folder / "nested");
    WriteFile("nested/in.bmp", test::MakeBmp(1, 1, 0, 255, 0));
    ResourceManager& resources = ResourceManager::Instance();
    const Texture* texture = resources.GetTexture(AssetName("nested/in.bmp"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(resources.GetTexture(AssetName("nested/in.bmp")), texture);
    EXPECT_EQ(FirstTexel(*texture), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_NE(resources.GetTexture("Resources\\KV\\Blank.png"), nullptr);
}

// Once a context is gone the GL entry points stay loaded, but nothing can be
// made: what is asked for then is refused, not cached as objects numbered 0
// that a later context would be handed and draw nothing with.
TEST_F(TextureCacheTest, ResourceManagerMakesNothingWhileNoContextIsCurrent) {
    WriteFile("lone.bmp", test::MakeBmp(1, 1, 255, 0, 0));
    const char* vertex = "Resources\\Shaders\\PositionTexColorVertexShader.vs";
    const char* fragment = "Resources\\Shaders\\TexColorFragmentShader.fs";
    ResourceManager& resources = ResourceManager::Instance();
    resources.Shutdown();
    context->Destroy();
    EXPECT_EQ(resources.GetTexture(AssetName("lone.bmp")), nullptr);
    EXPECT_EQ(resources.GetShaderProgram(vertex, fragment), nullptr);

    ASSERT_TRUE(context->Create());
    const Texture* texture = resources.GetTexture(AssetName("lone.bmp"));
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->GetId(), 0u);
    EXPECT_EQ(FirstTexel(*texture), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    const ShaderProgram* program = resources.GetShaderProgram(vertex, fragment);
    ASSERT_NE(program, nullptr);
    EXPECT_NE(program->GetId(), 0u);
}
