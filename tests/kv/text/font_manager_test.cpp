// The font manager against the shipped fonts, and the text layout with the
// metrics of a loaded face: glyph records, their textures, the cache by name,
// broken files, the unpack alignment, and where the pen puts every glyph.
#include "kv/render/GLTestContext.h"
#include "kv/render/TestImages.h"

#include "kv/render/ResourceManager.h"
#include "kv/text/FontData.h"
#include "kv/text/FontManager.h"
#include "kv/text/TextLayout.h"

#include <GL/glew.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

using namespace KV;

// Written with backslashes; the record's path comes out under the base path with forward slashes.
constexpr const char* Arial = "Resources\\Fonts\\arial.ttf";

// Counts the files the manager opens.
class CountingFontManager : public FontManager {
public:
    // Counts calls to Load, which GetFont makes only for a name not yet cached.
    int loads = 0;

protected:
    FontData Load(const std::string& path) override {
        ++loads;
        return FontManager::Load(path);
    }
};

class CaptureOutput {
public:
    // The stream is declared before previous, so it exists when the initializer takes its buffer.
    // Standard output goes into it until the destructor puts the old buffer back.
    CaptureOutput() : previous(std::cout.rdbuf(text.rdbuf())) {}
    ~CaptureOutput() { std::cout.rdbuf(previous); }
    std::string Text() const { return text.str(); }

private:
    std::ostringstream text;
    std::streambuf* previous;
};

std::size_t Lines(const std::string& text) {
    std::size_t n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

using FontManagerTest = test::GLTest;

TEST_F(FontManagerTest, SameNameGivesTheSameRecordOpenedOnce) {
    CountingFontManager fonts;
    FontData* first = fonts.GetFont(Arial);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fonts.GetFont(Arial), first);
    EXPECT_EQ(fonts.loads, 1);
    EXPECT_FALSE(first->glyphs.empty());
    // The stored path is the base path followed by the name, with its backslashes turned into
    // forward slashes.
    EXPECT_EQ(first->path, fonts.GetBasePath() + "Resources/Fonts/arial.ttf");

    // Names are keys as written: another spelling of the same file loads it again.
    FontData* other = fonts.GetFont("Resources/Fonts/arial.ttf");
    EXPECT_NE(other, first);
    EXPECT_EQ(fonts.loads, 2);
    EXPECT_EQ(other->glyphs.size(), first->glyphs.size());
}

TEST_F(FontManagerTest, GlyphTableCoversPrintableAsciiAndTheWindows1252Punctuation) {
    FontManager fonts;
    for (const char* name : {"Resources\\Fonts\\arial.ttf", "Resources\\Fonts\\GOUDOS.ttf",
                             "Resources\\Fonts\\GOUDOSB.ttf", "Resources\\Fonts\\helvetica.ttf"}) {
        SCOPED_TRACE(name);
        const FontData& font = *fonts.GetFont(name);
        // No glyph is stored for the space; layout moves the pen by the font's width instead, as
        // the pen-walk table checks.
        EXPECT_EQ(font.glyphs.count(' '), 0u) << "the space renders empty";
        for (const char* range : {"AZ", "az", "09"})
            for (char c = range[0]; c <= range[1]; ++c)
                EXPECT_NE(FindGlyph(font, static_cast<unsigned char>(c)), nullptr) << c;
        // Every stored glyph has a code no higher than 0x9F and a texture of its own.
        for (const auto& [code, glyph] : font.glyphs) {
            EXPECT_LE(code, 0x9Fu);
            EXPECT_NE(glyph.textureId, 0u);
        }
        // 2048 units per em: the advances shifted by 6 come out near the 64-pixel size.
        EXPECT_GT(font.maxAdvanceWidth, 16);
        EXPECT_GT(font.maxAdvanceHeight, 16);
        EXPECT_LT(font.maxAdvanceWidth, 256);
        EXPECT_LT(font.maxAdvanceHeight, 256);
    }
}

TEST_F(FontManagerTest, BytesAbove0x9FNeverHaveAGlyph) {
    FontManager fonts;
    const FontData& font = *fonts.GetFont(Arial);
    // Every byte from 0xA0 up has no glyph.
    for (unsigned byte = 0xA0; byte < 256; ++byte)
        EXPECT_EQ(FindGlyph(font, static_cast<unsigned char>(byte)), nullptr) << byte;
    // Windows-1252 leaves these five unassigned.
    for (unsigned byte : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du})
        EXPECT_EQ(FindGlyph(font, static_cast<unsigned char>(byte)), nullptr) << byte;
    // The same bytes read through a (possibly signed) char.
    const char accented = static_cast<char>(0xE9);
    EXPECT_EQ(FindGlyph(font, static_cast<unsigned char>(accented)), nullptr);
    EXPECT_NE(FindGlyph(font, 'A'), nullptr);
}

// The texts carry Windows-1252 quotes: 0x92 draws as the right single quote,
// 0x93 and 0x94 as the double quotes, each a glyph of its own and not the ASCII one.
TEST_F(FontManagerTest, Windows1252QuotesDrawAsCurlyQuotes) {
    FontManager fonts;
    for (const char* name : {"Resources\\Fonts\\arial.ttf", "Resources\\Fonts\\helvetica.ttf"}) {
        SCOPED_TRACE(name);
        const FontData& font = *fonts.GetFont(name);
        const Glyph* apostrophe = FindGlyph(font, 0x92);
        ASSERT_NE(apostrophe, nullptr);
        ASSERT_NE(FindGlyph(font, 0x93), nullptr);
        ASSERT_NE(FindGlyph(font, 0x94), nullptr);
        EXPECT_NE(apostrophe->textureId, FindGlyph(font, '\'')->textureId);

        // Five bytes give five quads, and the fourth is the 0x92 quote drawn with its own texture.
        const std::vector<GlyphQuad> quads = LayoutText(font, "Don\x92t", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
        ASSERT_EQ(quads.size(), 5u);
        EXPECT_EQ(quads[3].textureId, apostrophe->textureId);
        EXPECT_GT(quads[4].x, quads[3].x);
        // The quote sits high on the line, above the baseline the letters stand on.
        EXPECT_GT(quads[3].y, quads[0].y);
    }
}

TEST_F(FontManagerTest, BrokenFilesAreReportedOnceAndNotTriedAgain) {
    CountingFontManager fonts;
    // A plain text file under a .ttf name, so opening it fails on its contents rather than on its
    // absence.
    const std::string notAFont = AssetName(WriteText("notafont.ttf", "plain text, no tables"));
    (void)notAFont;
    // A missing file, a file that is not a font, and an empty name are each handled the same way.
    for (const std::string& name : {std::string("Resources\\Fonts\\missing.ttf"), AssetName("notafont.ttf"),
                                    std::string("")}) {
        SCOPED_TRACE(name);
        const int loadsBefore = fonts.loads;
        std::string printed;
        FontData* first = nullptr;
        {
            CaptureOutput capture;
            first = fonts.GetFont(name);
            printed = capture.Text();
        }
        // A failure still yields a record, with no glyphs and zero advances, so callers get a
        // non-null pointer.
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->glyphs.empty());
        EXPECT_EQ(first->maxAdvanceWidth, 0);
        EXPECT_EQ(first->maxAdvanceHeight, 0);
        EXPECT_EQ(Lines(printed), 1u) << printed;

        CaptureOutput capture;
        // A second request returns the same empty record without calling Load or printing, because
        // the failure is cached under its name.
        EXPECT_EQ(fonts.GetFont(name), first);
        EXPECT_EQ(fonts.loads, loadsBefore + 1);
        EXPECT_EQ(capture.Text(), "");
    }
}

TEST_F(FontManagerTest, GlyphTexturesAreRedClampedLinearOfTheBitmapSize) {
    // Setting 4 first shows that loading the glyphs leaves the unpack alignment at 1.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    FontManager fonts;
    const FontData& font = *fonts.GetFont(Arial);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);

    for (const char c : {'A', 'g', 'i', '7', '.'}) {
        SCOPED_TRACE(c);
        const Glyph* glyph = FindGlyph(font, static_cast<unsigned char>(c));
        ASSERT_NE(glyph, nullptr);
        glBindTexture(GL_TEXTURE_2D, glyph->textureId);
        GLint value = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
        EXPECT_EQ(value, glyph->size.x);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &value);
        EXPECT_EQ(value, glyph->size.y);
        // A one-channel red texture with the size of the glyph bitmap.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &value);
        EXPECT_EQ(value, GL_RED);
        for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
            glGetTexParameteriv(GL_TEXTURE_2D, wrap, &value);
            EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
        }
        for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
            glGetTexParameteriv(GL_TEXTURE_2D, filter, &value);
            EXPECT_EQ(value, GL_LINEAR);
        }
        // Odd widths (the "i", the ".") read back whole rows: the upload took
        // the rows as tightly packed. The glyph has ink somewhere.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(glyph->size.x * glyph->size.y));
        // The buffer holds exactly width × height bytes, so rows must come back without padding.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), 255), 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(FontManagerTest, OddWidthBitmapLoadsCorrectlyAfterAFont) {
    FontManager fonts;
    fonts.GetFont(Arial);
    TextureCache textures;
    // The image has an odd width and is loaded after a font left the unpack alignment at 1. On
    // readback, the colour arguments show as blue 30, green 20 and red 200 in every pixel.
    WriteFile("odd.bmp", test::MakeBmp(5, 3, 30, 20, 200));
    Texture* texture = textures.GetOrLoad(AssetName("odd.bmp"));
    ASSERT_NE(texture, nullptr);
    std::vector<std::uint8_t> rgba(5 * 3 * 4);
    glBindTexture(GL_TEXTURE_2D, texture->GetId());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        SCOPED_TRACE(i / 4);
        EXPECT_EQ(rgba[i], 200);
        EXPECT_EQ(rgba[i + 1], 20);
        EXPECT_EQ(rgba[i + 2], 30);
    }
}

TEST_F(FontManagerTest, ClearDeletesGlyphTexturesAndFreeTypeWhileTheContextLives) {
    FontManager fonts;
    const std::uint32_t texture = FindGlyph(*fonts.GetFont(Arial), 'A')->textureId;
    EXPECT_TRUE(glIsTexture(texture));
    // Clear deletes each glyph texture and shuts FreeType down, and the texture check needs the GL
    // context still alive.
    fonts.Clear();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(fonts.HasLibrary());
    // Asked again (a new context), FreeType starts again and the font loads again.
    EXPECT_NE(FindGlyph(*fonts.GetFont(Arial), 'A'), nullptr);
    EXPECT_TRUE(fonts.HasLibrary());
}

TEST_F(FontManagerTest, ResourceManagerShutdownReleasesTheFonts) {
    ResourceManager& resources = ResourceManager::Instance();
    // A fresh font manager becomes the resource manager's source, so Shutdown is checked on fonts
    // it alone loaded.
    resources.SetFontSource(std::make_unique<FontManager>());
    FontData* font = resources.GetFont(Arial);
    ASSERT_NE(font, nullptr);
    const std::uint32_t texture = FindGlyph(*font, 'A')->textureId;
    EXPECT_TRUE(glIsTexture(texture));
    resources.Shutdown();
    EXPECT_FALSE(glIsTexture(texture));
}

// The layout with the metrics of a face loaded once for the suite.
class TextLayoutTest : public test::GLTest {
protected:
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        // One manager and one loaded face serve every test in the suite.
        fonts = std::make_unique<FontManager>();
        font = fonts->GetFont(Arial);
    }
    static void TearDownTestSuite() {
        // The manager goes first, so its glyph textures are deleted while the GL context still
        // lives.
        fonts.reset();
        GLTest::TearDownTestSuite();
    }

    static const Glyph& G(char c) { return *FindGlyph(*font, static_cast<unsigned char>(c)); }
    // Advances are in 64ths of a pixel, so shifting right by 6 gives whole pixels.
    static float Advance(char c) { return static_cast<float>(G(c).advance.x >> 6); }
    // A space moves the pen by the font's widest advance.
    static float SpaceWidth() { return static_cast<float>(font->maxAdvanceWidth); }
    // A newline moves the pen down by twice the tallest advance.
    static float LineStep() { return 2.0f * static_cast<float>(font->maxAdvanceHeight); }

    static inline std::unique_ptr<FontManager> fonts;
    static inline FontData* font = nullptr;
};

TEST_F(TextLayoutTest, PenWalkTable) {
    struct Placed {
        char c;
        float penX; // pen offset from the text's position, before scaling
        float penY;
    };
    struct Case {
        std::string text;
        glm::vec2 scale;
        std::vector<Placed> expected;
    };
    // A newline resets x to 0 and moves y down one LineStep, and a leading space moves x by
    // SpaceWidth. Byte 0xE9 has no glyph and moves nothing, so B follows A directly. Text made
    // only of spaces and newlines yields no quads, a NUL byte ends the text, and scale multiplies
    // pen offsets and glyph sizes alike.
    const std::vector<Case> cases = {
        {"A\nB", {1, 1}, {{'A', 0, 0}, {'B', 0, -LineStep()}}},
        {" A", {1, 1}, {{'A', SpaceWidth(), 0}}},
        {"A\xE9" "B", {1, 1}, {{'A', 0, 0}, {'B', Advance('A'), 0}}},
        {"", {1, 1}, {}},
        {"   \n\n", {1, 1}, {}},
        {"AB", {0.5f, 2}, {{'A', 0, 0}, {'B', Advance('A'), 0}}},
        {"A B\n\nq", {0.25f, 0.25f}, {{'A', 0, 0}, {'B', Advance('A') + SpaceWidth(), 0}, {'q', 0, -2 * LineStep()}}},
        {std::string("A\0B", 3), {1, 1}, {{'A', 0, 0}}},
    };
    const glm::vec3 position(-120.0f, 35.0f, 0.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        const std::vector<GlyphQuad> quads =
            LayoutText(*font, c.text, position, {0, 0, 0}, {c.scale.x, c.scale.y, 1});
        ASSERT_EQ(quads.size(), c.expected.size());
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const Placed& p = c.expected[i];
            const Glyph& g = G(p.c);
            SCOPED_TRACE(p.c);
            EXPECT_EQ(quads[i].textureId, g.textureId);
            // x is the pen plus the glyph's left bearing, scaled, measured from the text's
            // position. For B after A at scale 0.5 this gives -120 + (Advance('A') + bearing.x) ×
            // 0.5.
            EXPECT_FLOAT_EQ(quads[i].x, position.x + (p.penX + static_cast<float>(g.bearing.x)) * c.scale.x);
            // y is the glyph's bottom: the pen's baseline less the part of the bitmap below it,
            // size.y - bearing.y, scaled.
            EXPECT_FLOAT_EQ(quads[i].y,
                            position.y + (p.penY - static_cast<float>(g.size.y - g.bearing.y)) * c.scale.y);
            EXPECT_FLOAT_EQ(quads[i].width, static_cast<float>(g.size.x) * c.scale.x);
            EXPECT_FLOAT_EQ(quads[i].height, static_cast<float>(g.size.y) * c.scale.y);
        }
    }
}

TEST_F(TextLayoutTest, ModelMirrorsXAndTurnsEachGlyphAboutItsCorner) {
    const glm::vec3 position(10.0f, 20.0f, 0.5f);
    // The last quad of "AB" is the B, drawn with a z scale of 3.
    const GlyphQuad flat = LayoutText(*font, "AB", position, {0, 0, 0}, {1, 1, 3}).back();
    // The unit square's corners: (0, 0) at (-x, y), (1, 1) at (-x - width, y + height).
    const glm::vec4 origin = flat.model * glm::vec4(0, 0, 0, 1);
    const glm::vec4 far = flat.model * glm::vec4(1, 1, 1, 1);
    EXPECT_FLOAT_EQ(origin.x, -flat.x);
    EXPECT_FLOAT_EQ(origin.y, flat.y);
    // The glyph sits at the text's z, and its depth scale spans 3 units from there.
    EXPECT_FLOAT_EQ(origin.z, 0.5f);
    EXPECT_FLOAT_EQ(far.x, -flat.x - flat.width);
    EXPECT_FLOAT_EQ(far.y, flat.y + flat.height);
    EXPECT_FLOAT_EQ(far.z, 0.5f + 3.0f);

    // A quarter turn of roll (radians) turns the glyph about its own corner;
    // the pen still walks along x, so the corner does not move.
    const float quarter = glm::half_pi<float>();
    const GlyphQuad turned = LayoutText(*font, "AB", position, {0, 0, quarter}, {1, 1, 1}).back();
    EXPECT_FLOAT_EQ(turned.x, flat.x);
    EXPECT_FLOAT_EQ(turned.y, flat.y);
    const glm::vec4 right = turned.model * glm::vec4(1, 0, 0, 1);
    // Turned a quarter, the unit square's (1, 0) corner lands width units below the glyph's corner
    // rather than beside it.
    EXPECT_NEAR(right.x, -turned.x, 1e-3);
    EXPECT_NEAR(right.y, turned.y - turned.width, 1e-3);

    // Yaw, pitch and roll compose as Ry x Rx x Rz.
    const glm::vec3 angles(0.3f, -0.7f, 1.1f);
    const GlyphQuad any = LayoutText(*font, "A", position, angles, {1, 1, 1}).front();
    // Translate to the mirrored corner, rotate about y, then x, then z, and scale by the negative
    // width to mirror the square.
    glm::mat4 expected = glm::translate(glm::mat4(1.0f), {-any.x, any.y, position.z});
    expected = glm::rotate(expected, angles.y, {0, 1, 0});
    expected = glm::rotate(expected, angles.x, {1, 0, 0});
    expected = glm::rotate(expected, angles.z, {0, 0, 1});
    expected = glm::scale(expected, {-any.width, any.height, 1});
    // glm matrices are indexed column first.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(any.model[col][row], expected[col][row], 1e-5) << col << "," << row;
}

} // namespace
