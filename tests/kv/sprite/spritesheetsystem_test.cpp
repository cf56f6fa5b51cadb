// SpriteSheetSystem in a real world: the frame step with a hand-stepped clock,
// sheets following their components through removal and clears, and the
// rectangles it sets drawn under Xvfb.
#include "kv/render/CameraPassTest.h"

#include "kv/ecs/Disabled.h"
#include "kv/core/GameClock.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/PrefabManager.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/CameraTags.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/AssetTables.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/sprite/UnitAnimations.h"

#include <GL/glew.h>

#include <stb/stb_image_write.h>

#include <array>
#include <string>
#include <vector>

using namespace KV;
using KV::COMPONENT::Camera;
using KV::COMPONENT::Renderer;
using KV::COMPONENT::SpriteSheetAnimation;
using KV::COMPONENT::WorldTransform;
using KV::COMPONENT::TAG::Disabled;

namespace {

using Rgb = std::array<int, 3>;

// A world with camera, render and sprite-sheet systems added on top of the camera-pass fixture;
// each test builds its own sprites and sheets in it.
class SpriteSheetWorld : public test::CameraPassTest {
protected:
    static void SetUpTestSuite() {
        CameraPassTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override {
        CameraPassTest::SetUp();
        // Sprites here carry a WorldTransform, so its component type is registered before any
        // entity is made.
        entities->RegisterComponent<WorldTransform>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<SpriteSheetSystem>();
    }

    // A sheet with one clip "Walk" of three frames, 0.1 s each, at X = 0, 0.25
    // and 0.5 (cells of a four-cell strip).
    static std::uint64_t WalkSheet(bool loop, std::vector<float> delays = {0.1f, 0.1f, 0.1f}) {
        // Each call makes a new sheet, so table rows and sprites in one test never share clips.
        // Frame i covers the cell at X = 0.25 × i, with width 0.25 and full height.
        SpriteClipLibrary& library = SpriteClipLibrary::Instance();
        const std::uint64_t id = library.CreateSheet();
        SpriteClip clip;
        clip.SetName("Walk");
        clip.loop = loop;
        for (std::size_t i = 0; i < delays.size(); ++i)
            clip.frames.push_back(SpriteFrame{delays[i], 0.25f * static_cast<float>(i), 0.0f, 0.25f, 1.0f});
        library.AddClip(id, clip);
        return id;
    }

    // The transform scales the quad to size units square. Frame, elapsed time and playing keep the
    // values a new component starts with.
    Entity AddSprite(std::uint64_t sheet, const char* clip = "Walk", const std::string& texture = "",
                     float size = 100.0f) {
        SpriteSheetAnimation animation;
        animation.spriteSheetId = sheet;
        animation.SetCurrentClip(clip);
        return entities->CreateEntity(WorldTransform({0, 0, 0}, {0, 0, 0}, {size, size, 1}), Renderer(texture),
                                      animation);
    }

    // Returns a copy; tests change it and write it back with SetComponent.
    SpriteSheetAnimation Animation(Entity e) const { return entities->GetComponent<SpriteSheetAnimation>(e); }

    // Reads the src uniform that the system writes into the renderer. When the uniform is absent
    // or not a float4, all four parts are -1, which no check expects, so the comparison fails
    // instead of reading nothing.
    KMFLOAT4 Source(Entity e) const {
        const UniformSet set = entities->GetComponent<Renderer>(e).GetUniforms();
        const auto found = set.find("src");
        if (found == set.end() || !found->second || !found->second->As<KMFLOAT4>())
            return {-1, -1, -1, -1};
        return *found->second->As<KMFLOAT4>();
    }

    void DrawFrame() {
        // The first camera found is tagged current for this one pass of every drawable system, and
        // the tag is taken off again afterwards.
        EntityQuery query({MakeComponentType<Camera>()});
        entities->RefreshQuery(query);
        const Entity camera = query.GetEntities().front();
        entities->AddComponent(camera, COMPONENT::TAG::CurrentCamera{});
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (DrawableComponentSystem* system : world->GetDrawables())
            system->Render();
        entities->RemoveComponent<COMPONENT::TAG::CurrentCamera>(camera);
        // Waits for drawing to finish, so the pixels read next belong to this frame.
        glFinish();
    }

    // One world unit per pixel, centred on the origin.
    void AddCamera() {
        CameraPassTest::AddCamera(0, 0, 0, {0, 0, 1, 1}, {0, 0, 0}, static_cast<float>(width),
                                  static_cast<float>(height));
    }

    void SetUpDrawing() {
        // With depth testing off, overlap is decided by draw order; blending weights by source
        // alpha.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        AddCamera();
    }
};

// Each channel may differ by at most 8, which allows for filtering at the sample point.
bool Near(const Rgb& a, const Rgb& b) {
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 8)
            return false;
    return true;
}

} // namespace

TEST_F(SpriteSheetWorld, FrameStepTable) {
    struct Row {
        const char* what;
        bool loop;
        double timeScale;
        std::vector<float> delays;
        std::uint32_t startFrame;
        // After each step: the frame, whether it plays, and the X of "src".
        std::vector<std::uint32_t> frames;
        std::vector<bool> playing;
    };
    // Appends each (frame, count) run in order, so {{0, 5}, {1, 6}} means five steps on frame 0
    // followed by six on frame 1.
    auto repeat = [](std::vector<std::uint32_t> frames, std::initializer_list<std::pair<std::uint32_t, int>> runs) {
        for (const auto& [frame, count] : runs)
            frames.insert(frames.end(), static_cast<std::size_t>(count), frame);
        return frames;
    };
    const std::vector<bool> alwaysPlaying(20, true);
    // Seventeen playing steps, then three stopped ones: twenty in all, matching the twenty frames
    // of the non-looping row.
    std::vector<bool> stopsOnStep18(17, true);
    stopsOnStep18.insert(stopsOnStep18.end(), 3, false);
    // Tracing the looping row: frame 0 gains 1/60 s per step and reaches its 0.1 s on step 6, so
    // steps 1 to 5 show frame 0 and step 6 shows frame 1. Frame 2 is left on step 18, which shows
    // frame 0 again. The non-looping row stops on that same step, on frame 0 with playing false.
    // The row started on frame 7 matches the looping row, so the step that restarts the clip also
    // counts toward frame 0's time.
    const std::vector<Row> rows = {
        // Each frame shows for six steps of 1/60 s; the step that ends frame 2
        // brings the clip back to frame 0.
        {"looping", true, 1.0, {0.1f, 0.1f, 0.1f}, 0, repeat({}, {{0, 5}, {1, 6}, {2, 6}, {0, 3}}), alwaysPlaying},
        {"not looping", false, 1.0, {0.1f, 0.1f, 0.1f}, 0, repeat({}, {{0, 5}, {1, 6}, {2, 6}, {0, 3}}),
         stopsOnStep18},
        {"time scale 0", true, 0.0, {0.1f, 0.1f, 0.1f}, 0, repeat({}, {{0, 20}}), alwaysPlaying},
        // A frame of no delay is left even when time stands still.
        {"time scale 0, zero delay", true, 0.0, {0.0f, 0.1f, 0.1f}, 0, repeat({}, {{1, 20}}), alwaysPlaying},
        // A frame past the clip restarts it at frame 0 on the next step.
        {"frame beyond the clip", true, 1.0, {0.1f, 0.1f, 0.1f}, 7, repeat({}, {{0, 5}, {1, 6}, {2, 6}, {0, 3}}),
         alwaysPlaying},
        // A delay shorter than the step still shows its frame for a whole step.
        {"short delays", true, 1.0, {0.001f, 0.001f, 0.001f}, 0, repeat({}, {{1, 1}, {2, 1}, {0, 1}, {1, 1}}),
         std::vector<bool>(4, true)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row sets its own time scale, so no row depends on the one before it.
        SetTimeScale(row.timeScale);
        const Entity e = AddSprite(WalkSheet(row.loop, row.delays));
        SpriteSheetAnimation start = Animation(e);
        start.currentFrame = row.startFrame;
        // The start frame is written back before the first step, so the system sees it.
        entities->SetComponent(e, start);
        for (std::size_t step = 0; step < row.frames.size(); ++step) {
            world->UpdateStep();
            const SpriteSheetAnimation a = Animation(e);
            ASSERT_EQ(a.currentFrame, row.frames[step]) << "after step " << step + 1;
            ASSERT_EQ(a.playing, row.playing[step]) << "after step " << step + 1;
            // Cells sit 0.25 apart in X, so src.x is 0.25 times the frame shown.
            EXPECT_EQ(Source(e).x, 0.25f * static_cast<float>(row.frames[step])) << "after step " << step + 1;
            if (!row.loop && !a.playing) {
                // A clip that stops at its end also has its elapsed time reset to 0.
                EXPECT_EQ(a.elapsed, 0.0f);
            }
        }
        // Removing the entity also removes its sheet, as SheetsFollowTheirComponents checks, so a
        // row leaves no sheet behind.
        entities->RemoveEntity(e);
    }
}

TEST_F(SpriteSheetWorld, WhatShowsWithoutAPlayingClip) {
    // Stopped past its clip: the last frame, and the frame is left alone.
    const Entity stopped = AddSprite(WalkSheet(true));
    SpriteSheetAnimation a = Animation(stopped);
    a.playing = false;
    a.currentFrame = 9;
    entities->SetComponent(stopped, a);
    // An unknown clip name freezes and leaves "src" as it was.
    const Entity unknown = AddSprite(WalkSheet(true), "Run");
    // A preset src shows whether the system writes over it.
    entities->GetComponent<Renderer>(unknown).SetUniform("src", KMFLOAT4{0.5f, 0.5f, 0.5f, 0.5f});
    // An empty sheet shows the whole texture.
    const Entity empty = AddSprite(SpriteClipLibrary::Instance().CreateSheet());
    entities->GetComponent<Renderer>(empty).SetUniform("src", KMFLOAT4{0.5f, 0.5f, 0.5f, 0.5f});
    // No Renderer: nothing to do. Disabled: neither advanced nor shown.
    SpriteSheetAnimation bare;
    bare.spriteSheetId = WalkSheet(true);
    bare.SetCurrentClip("Walk");
    const Entity noRenderer = entities->CreateEntity(bare);
    const Entity disabled = AddSprite(WalkSheet(true));
    entities->AddComponent(disabled, Disabled{});

    // Ten steps of 1/60 s pass 0.1 s, which is enough for a playing Walk clip to reach frame 1.
    // Frame 0 below therefore means the entity was not advanced.
    for (int step = 0; step < 10; ++step)
        world->UpdateStep();
    EXPECT_EQ(Animation(stopped).currentFrame, 9u);
    // The stopped sprite shows the clip's last cell, at X 0.5, while its frame stays 9.
    EXPECT_EQ(Source(stopped).x, 0.5f);
    EXPECT_EQ(Animation(unknown).currentFrame, 0u);
    EXPECT_EQ(Animation(unknown).elapsed, 0.0f);
    EXPECT_EQ(Source(unknown).x, 0.5f);
    const KMFLOAT4 whole = Source(empty);
    // With no clips, the source covers the whole texture: origin 0, 0 and size 1, 1.
    EXPECT_EQ((std::array<float, 4>{whole.x, whole.y, whole.z, whole.w}), (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(Animation(noRenderer).currentFrame, 0u);
    EXPECT_EQ(Animation(disabled).currentFrame, 0u);
    EXPECT_EQ(Animation(disabled).elapsed, 0.0f);
}

TEST_F(SpriteSheetWorld, SheetsFollowTheirComponents) {
    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    // A default component gets an empty sheet of its own.
    const Entity plain = entities->CreateEntity(Renderer(""));
    // Adding a component that names no sheet gives it a fresh, empty sheet.
    entities->AddComponent(plain, SpriteSheetAnimation{});
    const std::uint64_t given = Animation(plain).spriteSheetId;
    EXPECT_NE(given, 0u);
    EXPECT_TRUE(library.HasSheet(given));
    EXPECT_TRUE(library.GetClips(given).empty());
    // Removing the component removes its sheet.
    entities->RemoveComponent<SpriteSheetAnimation>(plain);
    EXPECT_FALSE(library.HasSheet(given));

    // Clones share one sheet and lose it together: the survivor then shows its
    // whole texture, and its stale id never makes the library grow.
    const Entity original = AddSprite(WalkSheet(true));
    // The clone copies the sheet id, not the clips, so both entities name one sheet.
    const Entity clone = entities->CloneEntity(original);
    // A uniform set of its own: the original's goes with the original.
    entities->SetComponent(clone, Renderer(""));
    const std::uint64_t shared = Animation(original).spriteSheetId;
    EXPECT_EQ(Animation(clone).spriteSheetId, shared);
    // Removing either holder removes the shared sheet and leaves the clone with a stale id.
    entities->RemoveEntity(original);
    EXPECT_FALSE(library.HasSheet(shared));
    const std::size_t sheets = library.SheetCount();
    // A thousand steps on the stale id read the scratch list and never add a sheet.
    for (int step = 0; step < 1000; ++step)
        world->UpdateStep();
    EXPECT_EQ(library.SheetCount(), sheets);
    // z is the source width; 1 means the whole texture, as for an empty sheet.
    EXPECT_EQ(Source(clone).z, 1.0f);
    EXPECT_EQ(Animation(clone).currentFrame, 0u);
}

TEST_F(SpriteSheetWorld, ClearKeepsDisabledSheetsAndPrefabSheetsOutliveTheirInstances) {
    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    const std::string prefab = R"({"Prefab": {"EntityCount": 1, "Entity Data": [
        {"Archetype Signature": ["struct KV::COMPONENT::SpriteSheetAnimation"], "Component Data": [
            {"Type": "struct KV::COMPONENT::SpriteSheetAnimation", "Data": [{"Clips": [
                {"Name": "Walk", "Loop": true, "SpriteSheets": [
                    {"Delay": 0.1, "X": 0, "Y": 0, "Width": 0.25, "Height": 1},
                    {"Delay": 0.1, "X": 0.25, "Y": 0, "Width": 0.25, "Height": 1}]}],
              "Current Clip": "Walk", "Current Frame": 0, "Elapsed": 0, "Playing": true}]}]}]}})";
    PrefabManager* prefabs = world->GetSystem<PrefabManager>();
    ASSERT_TRUE(prefabs->LoadPrefab("Walker", prefab));
    const Prefab* record = prefabs->GetPrefab(prefabs->GetPrefabIndex("Walker"));
    ASSERT_NE(record, nullptr);

    const Entity first = entities->InstantiatePrefab(*record);
    // The instance names the sheet that the prefab record also holds.
    const std::uint64_t pinned = Animation(first).spriteSheetId;
    ASSERT_TRUE(library.HasSheet(pinned));
    entities->RemoveEntity(first);
    EXPECT_TRUE(library.HasSheet(pinned)) << "the prefab still holds the sheet";
    const Entity second = entities->InstantiatePrefab(*record);
    // The prefab has no Renderer, so one is added for the system to drive.
    entities->AddComponent(second, Renderer(""));
    for (int step = 0; step < 6; ++step)
        world->UpdateStep();
    EXPECT_EQ(Animation(second).currentFrame, 1u);
    EXPECT_EQ(Source(second).x, 0.25f);

    const Entity kept = AddSprite(WalkSheet(true));
    entities->AddComponent(kept, Disabled{});
    const Entity cleared = AddSprite(WalkSheet(true));
    const std::uint64_t keptSheet = Animation(kept).spriteSheetId;
    const std::uint64_t clearedSheet = Animation(cleared).spriteSheetId;
    // Clear removes the enabled sprite's sheet but keeps the disabled sprite's sheet and the
    // prefab's.
    world->Clear();
    EXPECT_TRUE(library.HasSheet(keptSheet));
    EXPECT_FALSE(library.HasSheet(clearedSheet));
    EXPECT_TRUE(library.HasSheet(pinned));
    // The kept sheet is removed by hand, since the library outlives the world.
    library.RemoveSheet(keptSheet);
}

TEST_F(SpriteSheetWorld, DrawnColourFollowsTheClip) {
    SetUpDrawing();
    // Four flat cells of 4 x 4 pixels: red, green, blue, white.
    std::vector<std::uint8_t> pixels;
    const Rgb colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // Each row of 16 pixels holds four cells of 4 pixels; pixel x takes the colour of cell x / 4,
    // written as three bytes.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 3; ++c)
                pixels.push_back(static_cast<std::uint8_t>(colours[x / 4][static_cast<std::size_t>(c)]));
    ASSERT_NE(stbi_write_png((folder / "cells.png").c_str(), 16, 4, 3, pixels.data(), 16 * 3), 0);
    // At one unit per pixel, the 200-unit sprite covers 200 pixels around the screen centre, so
    // the centre pixel shows the current cell. Walk shows red, green and blue, and never the white
    // cell.
    AddSprite(WalkSheet(true), "Walk", AssetName("cells.png"), 200.0f);

    const int cx = context->GetClientWidth() / 2;
    const int cy = context->GetClientHeight() / 2;
    // Steps 1 to 5 show red, 6 to 11 green and 12 to 17 blue, and step 18 loops back to red,
    // matching the looping row of the step table.
    const std::size_t expected[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0};
    for (std::size_t step = 0; step < std::size(expected); ++step) {
        world->UpdateStep();
        DrawFrame();
        EXPECT_TRUE(Near(Pixel(cx, cy), colours[expected[step]]))
            << "after step " << step + 1 << ": " << Pixel(cx, cy)[0] << "," << Pixel(cx, cy)[1] << ","
            << Pixel(cx, cy)[2];
    }
}

TEST_F(SpriteSheetWorld, EnemyWarriorShowsOneCellOfItsIdleSheet) {
    SetUpDrawing();
    // The path is copied out of the table and checked, so a changed entry fails here rather than
    // in the drawing.
    const std::string sheet(CharacterTexturePaths[1][{0, 2}]);
    ASSERT_EQ(sheet, "Resources\\Textures\\Characters\\Enemy\\Warrior\\Enemy_Idle.dds");
    const std::uint64_t id = SpriteClipLibrary::Instance().CreateSheet();
    for (const SpriteClip& clip : BuildEnemyWarriorAnimations())
        SpriteClipLibrary::Instance().AddClip(id, clip);
    const Entity unit = AddSprite(id, "IDLE LEFT", sheet, 400.0f);
    // A texture id of 0 would mean the sheet did not load.
    ASSERT_NE(entities->GetComponent<Renderer>(unit).textureId, 0u) << "the generated sheet loads";

    // Reads the 400 × 400 block around the screen centre, where the 400-unit sprite lies, as
    // unpadded RGBA bytes.
    auto capture = [&] {
        DrawFrame();
        std::vector<std::uint8_t> image(400 * 400 * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(context->GetClientWidth() / 2 - 200, context->GetClientHeight() / 2 - 200, 400, 400, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.data());
        return image;
    };
    world->UpdateStep();
    const KMFLOAT4 cell = Source(unit);
    EXPECT_EQ((std::array<float, 4>{cell.x, cell.y, cell.z, cell.w}),
              (std::array<float, 4>{0, 0, 0.09765625f, 0.1220703125f}));
    const std::vector<std::uint8_t> oneCell = capture();
    // The same sprite, drawn with src over the whole sheet, gives the picture to compare against.
    entities->GetComponent<Renderer>(unit).SetUniform("src", KMFLOAT4{0, 0, 1, 1});
    const std::vector<std::uint8_t> whole = capture();

    // The cell holds one figure that fills much of the quad; the whole sheet
    // shrinks 51 figures into it. The two pictures differ widely.
    std::size_t differing = 0;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < oneCell.size(); i += 4) {
        // A pixel differs when its red, green and blue differences sum past 48. It counts as drawn
        // when any channel of the one-cell picture is non-zero.
        const int d = std::abs(oneCell[i] - whole[i]) + std::abs(oneCell[i + 1] - whole[i + 1]) +
                      std::abs(oneCell[i + 2] - whole[i + 2]);
        differing += d > 48 ? 1 : 0;
        drawn += (oneCell[i] | oneCell[i + 1] | oneCell[i + 2]) != 0 ? 1 : 0;
    }
    // Both counts must exceed one twentieth of the 160 000 pixels, that is 8 000.
    EXPECT_GT(drawn, 400u * 400u / 20) << "the figure is drawn";
    EXPECT_GT(differing, 400u * 400u / 20);
}
