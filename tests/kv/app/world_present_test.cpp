// Presenting only frames that may differ: with the world's skipping on, an
// unchanged frame draws nothing into the back buffer and swaps nothing, while a
// changed sprite, text or camera is drawn in the very next frame. Pixels are
// read back from the back buffer, which a test marks before each frame: a
// skipped frame leaves the mark, a drawn one covers it.
#include "kv/render/GLTestContext.h"

#include "kv/app/World.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/gui/GUISystem.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/Renderer.h"
#include "kv/text/Font.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/WorldTransform.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

using Rgb = std::array<int, 3>;

constexpr Rgb kMark{255, 0, 255};
constexpr Rgb kBackground{0, 0, 255};
constexpr const char* kWhite = "Resources\\KV\\Blank.png";
constexpr const char* kArial = "Resources\\Fonts\\arial.ttf";

// A drawable system that counts its passes and says, or not, what it draws.
class PassCounter : public DrawableComponentSystem
{
public:
    void OnUpdate() override {}
    void OnRender() override { ++renders; }
    void OnPostRender() override { ++postRenders; }
    bool FingerprintFrame(Fingerprint& print) override
    {
        print.Add(drawn);
        return describes;
    }

    int renders = 0;
    int postRenders = 0;
    int drawn = 0;
    bool describes = true;
};

class WorldPresent : public test::GLTest
{
protected:
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override
    {
        GLTest::SetUp();
        world = std::make_unique<World>(context.get());
        entities = world->GetSystem<EntityManager>();
        entities->RegisterComponent<WorldTransform>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<FontSystem>();
        counter = world->AddSystem<PassCounter>();
        // The application's GL state.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        width = context->GetClientWidth();
        height = context->GetClientHeight();
        // One world unit to the pixel, the origin at the window's centre.
        const Camera camera({0, 0, 1}, Camera::Orthographic, true, 0, {0, 0, 1, 1}, -1.0f, 1.0f, 0.0f,
                            static_cast<float>(width), static_cast<float>(height));
        cameraEntity = entities->CreateEntity(camera, WorldTransform({0, 0, -1}, {0, 0, 0}, {1, 1, 1}));
        Renderer renderer(kWhite);
        sprite = entities->CreateEntity(WorldTransform({0, 0, 0}, {0, 0, 0}, {40, 40, 1}), renderer);
        SetSpriteColor({1, 0, 0, 1});
    }

    void TearDown() override
    {
        world.reset();
        GLTest::TearDown();
    }

    void SetSpriteColor(const KMFLOAT4& color)
    {
        entities->GetComponent<Renderer>(sprite).SetUniform<KMFLOAT4>("color", color);
    }

    // One pass of the main loop: a step, then the frame.
    void Frame()
    {
        world->UpdateStep();
        world->Draw();
    }

    // Fills the back buffer with the mark colour.
    void Mark()
    {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    Rgb PixelAt(int x, int y) const
    {
        std::array<unsigned char, 4> pixel{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return {pixel[0], pixel[1], pixel[2]};
    }
    Rgb Centre() const { return PixelAt(width / 2, height / 2); }

    // The frames of a fresh or changed scene are drawn; then they stop.
    void SettleUntilSkipped()
    {
        for (int i = 0; i < 3; ++i)
            Frame();
        const std::uint64_t presented = world->GetPresentedFrameCount();
        Mark();
        Frame();
        ASSERT_EQ(world->GetPresentedFrameCount(), presented) << "an unchanged frame is presented";
        ASSERT_EQ(Centre(), kMark) << "an unchanged frame drew into the back buffer";
    }

    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    PassCounter* counter = nullptr;
    Entity cameraEntity{};
    Entity sprite{};
    int width = 0;
    int height = 0;
};

TEST_F(WorldPresent, WithoutSkippingEveryFrameIsDrawnAndPresented)
{
    for (int i = 1; i <= 4; ++i)
    {
        Mark();
        Frame();
        EXPECT_EQ(world->GetPresentedFrameCount(), static_cast<std::uint64_t>(i));
        EXPECT_EQ(Centre(), (Rgb{255, 0, 0}));
    }
}

TEST_F(WorldPresent, AnUnchangedFrameIsSkippedAfterTheFirstTwoButItsPassesStillRun)
{
    world->SetSkipUnchangedFrames(true);
    Mark();
    Frame();
    EXPECT_EQ(Centre(), (Rgb{255, 0, 0})) << "the first frame is drawn";
    Mark();
    Frame();
    EXPECT_EQ(Centre(), (Rgb{255, 0, 0})) << "the frame after a change is drawn too";
    EXPECT_EQ(world->GetPresentedFrameCount(), 2u);

    const int renders = counter->renders;
    const int postRenders = counter->postRenders;
    Mark();
    Frame();
    EXPECT_EQ(world->GetPresentedFrameCount(), 2u);
    EXPECT_EQ(Centre(), kMark);
    // Input handling lives in the draw passes: skipping must not starve it.
    EXPECT_EQ(counter->renders, renders + 1);
    EXPECT_EQ(counter->postRenders, postRenders + 1);
    // GL state is left as a drawn frame leaves it.
    EXPECT_FALSE(glIsEnabled(GL_RASTERIZER_DISCARD));

    // Turned off, the next frame is drawn whatever it holds.
    world->SetSkipUnchangedFrames(false);
    Mark();
    Frame();
    EXPECT_EQ(world->GetPresentedFrameCount(), 3u);
    EXPECT_EQ(Centre(), (Rgb{255, 0, 0}));
}

TEST_F(WorldPresent, AnUnchangedFrameMakesNoGLCall)
{
    // A sprite, a text and a widget: every drawing system of the engine that
    // describes its frame has something to draw.
    entities->CreateEntity(Font(kArial, "idle", {1, 1, 1, 1}), WorldTransform({-200, 100, 0}, {0, 0, 0}, {1, 1, 1}));
    entities->RegisterComponent<LocalToWorld>();
    world->AddSystem<GUISystem>();
    entities->CreateEntity(WorldTransform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), LocalToWorld(),
                           GuiWidget("idle", kWhite, kWhite, kWhite, 1.0f));
    world->SetSkipUnchangedFrames(true);
    SettleUntilSkipped();

    // State no drawn frame leaves behind; a skipped frame must leave it as it is.
    glUseProgram(0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glViewport(1, 2, 3, 4);
    glEnable(GL_DEPTH_TEST);
    const std::uint64_t presented = world->GetPresentedFrameCount();
    Frame();
    ASSERT_EQ(world->GetPresentedFrameCount(), presented);
    const auto integer = [](GLenum name) {
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    };
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{1, 2, 3, 4}));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    glDisable(GL_DEPTH_TEST);
    // The systems draw again outside a skipped frame.
    for (const bool drawing : {counter->IsDrawing(), world->GetSystem<RenderSystem>()->IsDrawing()})
        EXPECT_TRUE(drawing);

    // The next change is drawn whole (beside the widget, a pixel at the centre).
    SetSpriteColor({0, 1, 0, 1});
    Mark();
    Frame();
    EXPECT_EQ(world->GetPresentedFrameCount(), presented + 1);
    EXPECT_EQ(PixelAt(width / 2 + 10, height / 2 + 10), (Rgb{0, 255, 0}));
}

TEST_F(WorldPresent, AChangeIsDrawnInTheNextFrame)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
        Rgb centre;
    };
    const std::vector<Case> cases = {
        {"a sprite's colour", [&] { SetSpriteColor({0, 1, 0, 1}); }, {0, 255, 0}},
        {"a sprite's place",
         [&] {
             WorldTransform moved = entities->GetComponent<WorldTransform>(sprite);
             moved.position.x = 100.0f;
             entities->SetComponent(sprite, moved);
         },
         kBackground},
        {"the camera's place (the sprite back under it)",
         [&] {
             WorldTransform at = entities->GetComponent<WorldTransform>(cameraEntity);
             at.position.x = 100.0f;
             entities->SetComponent(cameraEntity, at);
         },
         {0, 255, 0}},
        {"a sprite's alpha",
         [&] {
             Renderer renderer = entities->GetComponent<Renderer>(sprite);
             renderer.SetAlpha(0.0f);
             entities->SetComponent(sprite, renderer);
         },
         kBackground},
        {"a sprite shown again",
         [&] {
             Renderer renderer = entities->GetComponent<Renderer>(sprite);
             renderer.SetAlpha(1.0f);
             entities->SetComponent(sprite, renderer);
         },
         {0, 255, 0}},
        {"a sprite disabled", [&] { entities->AddComponent<TAG::Disabled>(sprite); }, kBackground},
        {"the camera's clear colour",
         [&] {
             Camera camera = entities->GetComponent<Camera>(cameraEntity);
             camera.Color = {0, 1, 0};
             entities->SetComponent(cameraEntity, camera);
         },
         {0, 255, 0}},
        {"a system's own picture", [&] { ++counter->drawn; }, {0, 255, 0}},
    };
    world->SetSkipUnchangedFrames(true);
    SettleUntilSkipped();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::uint64_t presented = world->GetPresentedFrameCount();
        c.change();
        Mark();
        Frame();
        EXPECT_EQ(world->GetPresentedFrameCount(), presented + 1);
        EXPECT_EQ(Centre(), c.centre);
        SettleUntilSkipped();
    }
}

TEST_F(WorldPresent, AChangedTextIsDrawn)
{
    const Entity text = entities->CreateEntity(Font(kArial, "i", {1, 1, 1, 1}),
                                               WorldTransform({-200, 100, 0}, {0, 0, 0}, {1, 1, 1}));
    world->SetSkipUnchangedFrames(true);
    // The white pixels of the window: the sprite is red, the background blue.
    const auto whiteOfText = [&] {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height) * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int count = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            count += pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200;
        return count;
    };
    SettleUntilSkipped();
    Frame();
    Mark();
    Frame();
    EXPECT_EQ(whiteOfText(), 0) << "a skipped frame drew the text";

    Font font = entities->GetComponent<Font>(text);
    font = Font(kArial, "WWWWWW", {1, 1, 1, 1});
    entities->SetComponent(text, font);
    Mark();
    Frame();
    EXPECT_GT(whiteOfText(), 0) << "the changed text was not drawn";
}

TEST_F(WorldPresent, AFrameIsPresentedAtLeastOnceInSixtyAndAlwaysWhenASystemCannotTell)
{
    world->SetSkipUnchangedFrames(true);
    SettleUntilSkipped();
    const std::uint64_t presented = world->GetPresentedFrameCount();
    for (std::uint32_t i = 0; i < World::kMaxSkippedFrames + 1; ++i)
        Frame();
    EXPECT_EQ(world->GetPresentedFrameCount(), presented + 1);

    counter->describes = false;
    for (int i = 0; i < 3; ++i)
    {
        Mark();
        Frame();
        EXPECT_EQ(Centre(), (Rgb{255, 0, 0}));
    }
    EXPECT_EQ(world->GetPresentedFrameCount(), presented + 4);
}

} // namespace
