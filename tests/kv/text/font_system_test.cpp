// Texts drawn through a real world: the camera and font systems, entities made
// through the entity store, camera passes framed as the world's draw pass frames
// them, and pixels read back from the window and compared with the glyph
// bitmaps placed where the layout puts them.
#include "kv/render/CameraPassTest.h"

#include "kv/ecs/Disabled.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/CameraTags.h"
#include "kv/render/ResourceManager.h"
#include "kv/text/Font.h"
#include "kv/text/FontData.h"
#include "kv/text/FontSystem.h"
#include "kv/text/TextLayout.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace KV;
using COMPONENT::Camera;
using COMPONENT::Font;
using COMPONENT::WorldTransform;

constexpr const char* Arial = "Resources\\Fonts\\arial.ttf";
constexpr const char* Shown = "Tessaril Text";

using Image = std::vector<std::array<float, 3>>; // width x height, bottom row first

class FontSystemTest : public test::CameraPassTest {
protected:
    void SetUp() override {
        CameraPassTest::SetUp();
        entities->RegisterComponent<WorldTransform>();
        world->AddSystem<CameraSystem>();
        fontSystem = world->AddSystem<FontSystem>();
        // The application's GL state: counter-clockwise front faces culled, alpha blending.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }

    // An orthographic camera showing one world unit per pixel of its viewport.
    Entity AddCamera(KMFLOAT4 viewport) {
        const float w = static_cast<float>(width) * viewport.z;
        const float h = static_cast<float>(height) * viewport.w;
        return CameraPassTest::AddCamera(0, 0, 0, viewport, {0, 0, 0}, w, h);
    }

    Entity AddText(const std::string& text, KMFLOAT3 position, float scale, KMFLOAT4 color,
                   const std::string& font = Arial) {
        return entities->CreateEntity(Font(font, text, color), WorldTransform(position, {0, 0, 0}, {scale, scale, 1}));
    }

    // One fixed step and one frame; each camera clears its viewport to black.
    void StepAndDraw() {
        world->UpdateStep();
        DrawCameraPasses();
    }

    Image ReadScreen() const {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        Image image(static_cast<std::size_t>(width * height));
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = {float(rgba[4 * i]), float(rgba[4 * i + 1]), float(rgba[4 * i + 2])};
        return image;
    }

    static std::vector<std::uint8_t> Bitmap(const Glyph& glyph) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(glyph.size.x * glyph.size.y));
        glBindTexture(GL_TEXTURE_2D, glyph.textureId);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels;
    }

    // What a text at whole-unit positions and scale 1 must leave on a black
    // screen: each glyph's bitmap (first row on top) blended in its layout
    // quad, in text order. Screen pixel = world + the viewport's centre.
    Image Expected(const std::string& text, KMFLOAT3 position, KMFLOAT4 color) const {
        const FontData& font = *ResourceManager::Instance().GetFont(Arial);
        const auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        const std::array<float, 3> rgb{clamp(color.x) * 255, clamp(color.y) * 255, clamp(color.z) * 255};
        Image image(static_cast<std::size_t>(width * height), {0, 0, 0});
        for (const GlyphQuad& quad : LayoutText(font, text, {position.x, position.y, position.z}, {0, 0, 0}, {1, 1, 1})) {
            const Glyph* glyph = nullptr;
            for (const auto& [code, g] : font.glyphs)
                if (g.textureId == quad.textureId)
                    glyph = &g;
            const std::vector<std::uint8_t> bitmap = Bitmap(*glyph);
            for (int row = 0; row < glyph->size.y; ++row)
                for (int column = 0; column < glyph->size.x; ++column) {
                    const int px = static_cast<int>(quad.x) + width / 2 + column;
                    const int py = static_cast<int>(quad.y) + height / 2 + (glyph->size.y - 1 - row);
                    const float alpha =
                        clamp(color.w) * bitmap[static_cast<std::size_t>(row * glyph->size.x + column)] / 255.0f;
                    auto& pixel = image[static_cast<std::size_t>(py * width + px)];
                    for (std::size_t k = 0; k < 3; ++k)
                        pixel[k] = rgb[k] * alpha + pixel[k] * (1 - alpha);
                }
        }
        return image;
    }

    // The largest channel difference and where it is.
    static std::pair<float, std::size_t> LargestDifference(const Image& a, const Image& b) {
        std::pair<float, std::size_t> worst{0.0f, 0};
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k)
                if (std::fabs(a[i][k] - b[i][k]) > worst.first)
                    worst = {std::fabs(a[i][k] - b[i][k]), i};
        return worst;
    }

    static std::size_t LitPixels(const Image& image, int x0, int x1, int y0, int y1, int imageWidth) {
        std::size_t lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                lit += image[static_cast<std::size_t>(y * imageWidth + x)][0] > 16;
        return lit;
    }

    FontSystem* fontSystem = nullptr;
};

TEST_F(FontSystemTest, TextCoversTheQuadsTheLayoutPredicts) {
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    AddCamera({0, 0, 1, 1});
    // Colour given as 0 to 255, as some callers do: the shader clamps it.
    const KMFLOAT3 position{-300, 40, 0};
    const KMFLOAT4 color{255, 128 / 255.0f, 0, 255};
    AddText(Shown, position, 1.0f, color);
    StepAndDraw();

    const Image screen = ReadScreen();
    const Image expected = Expected(Shown, position, color);
    const auto [difference, at] = LargestDifference(screen, expected);
    EXPECT_LE(difference, 3.0f) << "at pixel (" << at % width << ", " << at / width << ")";

    // Every glyph left ink in its quad, in the text's colour, and the quads read
    // left to right on screen in text order.
    const FontData& font = *ResourceManager::Instance().GetFont(Arial);
    const std::vector<GlyphQuad> quads = LayoutText(font, Shown, {position.x, position.y, 0}, {0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(quads.size(), 12u);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        const int x0 = static_cast<int>(quads[i].x) + width / 2;
        const int y0 = static_cast<int>(quads[i].y) + height / 2;
        const int x1 = x0 + static_cast<int>(quads[i].width);
        const int y1 = y0 + static_cast<int>(quads[i].height);
        EXPECT_GT(LitPixels(screen, x0, x1, y0, y1, width), 0u);
        float brightest = 0;
        std::array<float, 3> colorAt{};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (screen[static_cast<std::size_t>(y * width + x)][0] > brightest) {
                    brightest = screen[static_cast<std::size_t>(y * width + x)][0];
                    colorAt = screen[static_cast<std::size_t>(y * width + x)];
                }
        EXPECT_NEAR(colorAt[0], 255, 3);
        EXPECT_NEAR(colorAt[1], 128, 3);
        EXPECT_NEAR(colorAt[2], 0, 3);
        if (i > 0) {
            EXPECT_GT(quads[i].x, quads[i - 1].x);
        }
    }
    // Nothing in the space between "Tessaril" and "Text".
    const int spaceStart = static_cast<int>(quads[7].x + quads[7].width) + width / 2 + 1;
    const int spaceEnd = static_cast<int>(quads[8].x) + width / 2 - 1;
    ASSERT_LT(spaceStart, spaceEnd);
    EXPECT_EQ(LitPixels(screen, spaceStart, spaceEnd, 0, height, width), 0u);
}

TEST_F(FontSystemTest, TwoCamerasDrawTheTextTwice) {
    AddCamera({0, 0, 0.5f, 1});
    AddCamera({0.5f, 0, 0.5f, 1});
    AddText(Shown, {-150, 0, 0}, 0.5f, {1, 1, 1, 1});
    StepAndDraw();
    const Image screen = ReadScreen();
    const std::size_t left = LitPixels(screen, 0, width / 2, 0, height, width);
    EXPECT_GT(left, 200u);
    // The same pixels in each half, each through its own camera.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            ASSERT_EQ(screen[static_cast<std::size_t>(y * width + x)],
                      screen[static_cast<std::size_t>(y * width + x + width / 2)])
                << x << ", " << y;
        }
    }
}

TEST_F(FontSystemTest, TextsAreDrawnInQueryOrderNotByDepth) {
    AddCamera({0, 0, 1, 1});
    // The first text is the nearer one; sorted like sprites it would end on top.
    AddText("H", {0, 0, 0.5f}, 1.0f, {1, 0, 0, 1});
    AddText("H", {0, 0, -0.5f}, 1.0f, {0, 1, 0, 1});
    StepAndDraw();
    const Image screen = ReadScreen();
    std::size_t red = 0;
    std::size_t green = 0;
    for (const auto& pixel : screen) {
        red += pixel[0] > 200;
        green += pixel[1] > 200;
    }
    EXPECT_EQ(red, 0u);
    EXPECT_GT(green, 100u);
}

TEST_F(FontSystemTest, DisabledEmptyAndUnloadableTextsDrawNothing) {
    AddCamera({0, 0, 1, 1});
    const Entity hidden = AddText(Shown, {-300, 0, 0}, 1.0f, {1, 1, 1, 1});
    entities->AddComponent(hidden, COMPONENT::TAG::Disabled{});
    AddText("", {-300, 100, 0}, 1.0f, {1, 1, 1, 1});
    AddText("\xE9\xE9\xE9", {-300, -100, 0}, 1.0f, {1, 1, 1, 1});
    AddText(Shown, {-300, 200, 0}, 1.0f, {1, 1, 1, 1}, "Resources\\Fonts\\missing.ttf");
    StepAndDraw();
    const Image screen = ReadScreen();
    EXPECT_EQ(LitPixels(screen, 0, width, 0, height, width), 0u);
}

TEST_F(FontSystemTest, AfterEveryPassCullingIsOnAndDepthWritesOff) {
    AddText(Shown, {-300, 0, 0}, 1.0f, {1, 1, 1, 1});
    const auto expectState = [] {
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        GLboolean depthWrites = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(depthWrites, GL_FALSE);
    };
    // Without a camera.
    world->UpdateStep();
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    fontSystem->Render();
    expectState();
    // With one.
    AddCamera({0, 0, 1, 1});
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    StepAndDraw();
    expectState();
}

TEST_F(FontSystemTest, CreatesTheFontMeshAndRegistersFont) {
    const VertexBuffer* mesh = ResourceManager::Instance().GetMesh(FontSystem::MeshName);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 6u);
    EXPECT_NE(ResourceManager::Instance().GetFontSource(), nullptr);
    EXPECT_EQ(fontSystem->GetGroup(), 3);
    EXPECT_EQ(fontSystem->GetPriority(), 0u);
    const Entity e = AddText("x", {0, 0, 0}, 1, {1, 1, 1, 1});
    EXPECT_TRUE(entities->HasComponent<Font>(e));
    // A second world makes no second mesh and keeps the same font source.
    FontSource* source = ResourceManager::Instance().GetFontSource();
    world.reset();
    world = std::make_unique<World>();
    world->AddSystem<FontSystem>();
    EXPECT_EQ(ResourceManager::Instance().GetMesh(FontSystem::MeshName), mesh);
    EXPECT_EQ(ResourceManager::Instance().GetFontSource(), source);
}

} // namespace
