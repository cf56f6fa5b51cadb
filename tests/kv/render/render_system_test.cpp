// Drawing through the real systems: a world with the camera and render systems,
// entities made through the entity store, camera passes framed as the world's
// draw pass frames them, and pixels read back from the window.
#include "CameraPassTest.h"
#include "TestImages.h"

#include "kv/ecs/Disabled.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/CameraTags.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/Renderer.h"
#include "kv/render/FollowComponent.h"
#include "kv/editor/RenderInspectors.h"
#include "kv/editor/ComponentEditorRegistry.h"

#include <imgui.h>

#include <GL/glew.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>

using namespace KV;
using KV::COMPONENT::Camera;
using KV::COMPONENT::Renderer;
using KV::COMPONENT::WorldTransform;

namespace {

using Rgb = std::array<int, 3>;

class RenderSystemTest : public KV::test::CameraPassTest {
protected:
    static void SetUpTestSuite() {
        CameraPassTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
        ResourceManager::Instance().GetMeshRegistry().CreatePlaneQuad("Plane", 0.5f, 0.5f);
    }

    void SetUp() override {
        CameraPassTest::SetUp();
        entities->RegisterComponent<WorldTransform>();
        cameraSystem = world->AddSystem<CameraSystem>();
        renderSystem = world->AddSystem<RenderSystem>();
        // The application's GL state: counter-clockwise front faces culled, alpha blending.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
    }

    Entity AddSprite(const std::string& texture, float x, float y, float z, float size, bool enabled = true) {
        Renderer renderer(texture);
        renderer.enabled = enabled;
        return entities->CreateEntity(WorldTransform({x, y, z}, {0, 0, 0}, {size, size, 1}), renderer);
    }

    // One fixed step (matrices, Renderer refresh) and one frame.
    void StepAndDraw() {
        world->UpdateStep();
        DrawCameraPasses();
    }

    std::string WriteDxt1(const std::string& name, std::uint16_t rgb565) const {
        auto file = test::MakeDds("DXT1", 4, 4, 1, 8, 8);
        test::PutSolidDxt1Block(file, 128, rgb565);
        WriteFile(name, file);
        return AssetName(name);
    }

    CameraSystem* cameraSystem = nullptr;
    RenderSystem* renderSystem = nullptr;
};

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[static_cast<std::size_t>(i)] - expected[static_cast<std::size_t>(i)]) > 8)
            return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                 << ") instead of (" << expected[0] << ", " << expected[1] << ", "
                                                 << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

const Rgb Black{0, 0, 0};
const Rgb Red{255, 0, 0};
const Rgb Green{0, 255, 0};
const Rgb Blue{0, 0, 255};
const Rgb White{255, 255, 255};
const Rgb Navy{0, 0, 128};

} // namespace

TEST_F(RenderSystemTest, TwoCamerasDrawSpritesBackToFront) {
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    const std::string red = WritePng("red.png", 255, 0, 0);
    WriteFile("green.bmp", test::MakeBmp(2, 2, 0, 255, 0));
    const std::string green = AssetName("green.bmp");
    const std::string blue = WriteDxt1("blue.dds", 0x001F);

    // The left camera (priority 1) draws after the full-window one (priority 0):
    // were the order turned round, the full window's clear would wipe it out.
    // Each shows one world unit per pixel.
    AddCamera(0, 0, 1, {0, 0, 0.5f, 1}, {0, 0, 0}, 400, 600);
    AddCamera(1000, 0, 0, {0, 0, 1, 1}, {0, 0, 0.5f}, 800, 600);

    // Query order is not drawing order: the nearest sprite comes first.
    AddSprite(red, 50, 0, 0.5f, 200);
    AddSprite(green, -50, 0, -0.5f, 200);
    AddSprite("", 0, 200, 0.0f, 50);                  // no texture: drawn with the blank one
    AddSprite(red, -150, -250, 0.9f, 50, false);     // disabled: not drawn
    AddSprite(blue, 1200, 0, 0.0f, 100);              // seen by the full-window camera only
    StepAndDraw();

    // Left camera: pixel x = world x + 200, pixel y = world y + 300.
    EXPECT_TRUE(Near(Pixel(100, 300), Green)) << "green alone, left of the overlap";
    EXPECT_TRUE(Near(Pixel(200, 300), Red)) << "overlap: the nearer (larger z) red on top";
    EXPECT_TRUE(Near(Pixel(300, 300), Red)) << "red alone, right of the overlap";
    EXPECT_TRUE(Near(Pixel(200, 500), White)) << "blank texture in place of none";
    EXPECT_TRUE(Near(Pixel(50, 50), Black)) << "disabled sprite skipped; the left camera's clear colour";
    EXPECT_TRUE(Near(Pixel(390, 300), Black)) << "inside the left viewport, beyond the sprites";
    // Full-window camera at x = 1000: pixel x = world x - 1000 + 400.
    EXPECT_TRUE(Near(Pixel(600, 300), Blue)) << "DDS sprite of the full-window camera";
    EXPECT_TRUE(Near(Pixel(700, 300), Navy)) << "the full-window camera's clear colour";
    EXPECT_TRUE(Near(Pixel(450, 100), Navy));
}

TEST_F(RenderSystemTest, SourceRectangleAndAlphaReachTheShader) {
    // A 2 x 1 picture: red on the left (u = 0), green on the right.
    const std::uint8_t pixels[2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255};
    ASSERT_NE(stbi_write_png((folder / "pair.png").c_str(), 2, 1, 4, pixels, 2 * 4), 0);
    AddCamera(0, 0, 0, {0, 0, 1, 1}, {0, 0, 0}, 800, 600);
    const Entity whole = AddSprite(AssetName("pair.png"), -200, 0, 0, 100);
    const Entity rightHalf = AddSprite(AssetName("pair.png"), 200, 0, 0, 100);
    const Entity faded = AddSprite("", 0, -200, 0, 100);
    entities->GetComponent<Renderer>(rightHalf).SetUniform("src", KMFLOAT4{0.5f, 0, 0.5f, 1});
    Renderer fadedRenderer = entities->GetComponent<Renderer>(faded);
    fadedRenderer.SetAlpha(0.5f);
    entities->SetComponent(faded, fadedRenderer);
    (void)whole;
    StepAndDraw();

    // Screen x grows with world x, and the picture's left texel shows on the left.
    EXPECT_TRUE(Near(Pixel(400 - 200 - 25, 300), Red));
    EXPECT_TRUE(Near(Pixel(400 - 200 + 25, 300), Green));
    // The middle of the whole picture blends its two texels; with "src"
    // (0.5, 0, 0.5, 1) the middle is the centre of the right (green) texel.
    EXPECT_TRUE(Near(Pixel(400 - 200, 300), (Rgb{128, 128, 0})));
    EXPECT_TRUE(Near(Pixel(400 + 200, 300), Green));
    // White at alpha 0.5 over black.
    EXPECT_TRUE(Near(Pixel(400, 100), (Rgb{128, 128, 128})));
}

TEST_F(RenderSystemTest, NoCurrentCameraDrawsNothing) {
    AddSprite("", 0, 0, 0, 1000);
    world->UpdateStep();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderSystem->Render();
    glFinish();
    EXPECT_TRUE(Near(Pixel(400, 300), Black));
}

TEST_F(RenderSystemTest, UpdateResolvesChangedRenderersAndKeepsTheChange) {
    WriteFile("later.bmp", test::MakeBmp(1, 1, 0, 0, 0));
    const Entity e = AddSprite("", 0, 0, 0, 1);
    Renderer renderer = entities->GetComponent<Renderer>(e);
    renderer.SetTexture(AssetName("later.bmp"));
    entities->SetComponent(e, renderer);
    world->UpdateStep();
    const Renderer resolved = entities->GetComponent<Renderer>(e);
    EXPECT_FALSE(resolved.dirty);
    EXPECT_EQ(resolved.textureId, ResourceManager::Instance().GetTexture(AssetName("later.bmp"))->GetId());
}

TEST_F(RenderSystemTest, UniformSetsFollowTheirRenderers) {
    UniformSetRegistry& sets = UniformSetRegistry::Instance();
    const Entity removedEntity = AddSprite("", 0, 0, 0, 1);
    const Entity removedComponent = AddSprite("", 0, 0, 0, 1);
    const Entity disabled = AddSprite("", 0, 0, 0, 1);
    const Entity kept = AddSprite("", 0, 0, 0, 1);
    entities->AddComponent(disabled, COMPONENT::TAG::Disabled{});
    const auto setOf = [&](Entity e) { return entities->GetComponent<Renderer>(e).uniformSetId; };
    const std::uint64_t a = setOf(removedEntity), b = setOf(removedComponent), c = setOf(disabled), d = setOf(kept);

    entities->RemoveEntity(removedEntity);
    EXPECT_FALSE(sets.Contains(a));
    entities->RemoveComponent<Renderer>(removedComponent);
    EXPECT_FALSE(sets.Contains(b));
    EXPECT_TRUE(sets.Contains(d));

    // Clearing drops the sets of every Renderer but those of disabled entities.
    entities->Clear();
    EXPECT_FALSE(sets.Contains(d));
    EXPECT_TRUE(sets.Contains(c));
    sets.Remove(c);
}

TEST_F(RenderSystemTest, RendererAddedWithoutASetGetsOneAfterThePass) {
    const Entity e = entities->CreateEntity(WorldTransform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    Renderer renderer;
    UniformSetRegistry::Instance().Remove(renderer.uniformSetId);
    renderer.uniformSetId = 0;
    entities->AddComponent(e, renderer);
    EXPECT_EQ(entities->GetComponent<Renderer>(e).uniformSetId, 0u); // queued, not yet stored
    world->UpdateStep();
    const std::uint64_t id = entities->GetComponent<Renderer>(e).uniformSetId;
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(UniformSetRegistry::Instance().Contains(id));
}

TEST_F(RenderSystemTest, CameraSystemUpdatesOnlyPlacedEnabledCameras) {
    const Entity placed = AddCamera(100, 50, 0, {0, 0, 1, 1}, {0, 0, 0}, 1920, 1080);
    const Entity disabled = AddCamera(100, 50, 0, {0, 0, 1, 1}, {0, 0, 0}, 1920, 1080);
    entities->AddComponent(disabled, COMPONENT::TAG::Disabled{});
    const Entity unplaced = entities->CreateEntity(Camera({0, 0, 0}, 0, false, 0, {0, 0, 1, 1}, -1, 1, 0, 1920, 1080));
    world->UpdateStep();
    const glm::mat4 view = entities->GetComponent<Camera>(placed).GetViewMatrix();
    EXPECT_NEAR(view[3][0], 100, 1e-4);
    EXPECT_NEAR(view[3][1], -50, 1e-4);
    EXPECT_NEAR(entities->GetComponent<Camera>(placed).GetProjectionMatrix()[0][0], -1.0f / 960, 1e-8);
    EXPECT_EQ(entities->GetComponent<Camera>(disabled).GetViewMatrix(), glm::mat4(1.0f));
    EXPECT_EQ(entities->GetComponent<Camera>(unplaced).GetProjectionMatrix(), glm::mat4(1.0f));
}

TEST_F(RenderSystemTest, EditorRegistrationsAndInspectors) {
    auto& registry = ComponentEditorRegistry::Instance();
    for (const char* name : {"Renderer", "Camera", "Follow"}) {
        const ComponentEditorEntry* entry = registry.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_FALSE(entry->inspect.empty()) << name;
    }

    // Adding "Follow" is queued: the tag is there once the buffer is played back.
    entities->RegisterComponent<FollowComponent>();
    const Entity e = AddSprite("", 0, 0, 0, 1);
    CommandBuffer commands;
    registry.Find("Follow")->add.front()(e, commands);
    EXPECT_FALSE(entities->HasComponent<FollowComponent>(e));
    commands.Playback(*entities);
    EXPECT_TRUE(entities->HasComponent<FollowComponent>(e));
    EXPECT_TRUE(registry.Find("Follow")->has.front()(e));

    // The inspectors draw without changing what they show.
    const Entity camera = AddCamera(1, 2, 3, {0, 0, 1, 1}, {0.5f, 0, 0}, 640, 480);
    const Renderer before = entities->GetComponent<Renderer>(e);
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(800, 600);
    unsigned char* atlas = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    io.Fonts->GetTexDataAsRGBA32(&atlas, &atlasWidth, &atlasHeight);
    ImGui::NewFrame();
    ImGui::Begin("Inspector");
    RendererInspector(e);
    CameraInspector(camera);
    CameraInspector(e); // no camera: nothing
    ImGui::End();
    ImGui::Render();
    ImGui::DestroyContext();
    const Renderer after = entities->GetComponent<Renderer>(e);
    EXPECT_STREQ(after.mesh, before.mesh);
    EXPECT_EQ(after.uniformSetId, before.uniformSetId);
    EXPECT_FALSE(after.dirty);
    EXPECT_EQ(entities->GetComponent<Camera>(camera).Width, 640.0f);
    EXPECT_EQ(entities->GetComponent<Camera>(camera).Priority, 3);
}
