// The game with Level1.scene loaded and paused as the editor shows it: the
// engine's and the game's systems, an editor camera of 1280 x 720 at the
// origin (as the editor's menu bar makes it) in a 1280 x 720 window, and the
// editor tools under test registered after them. Input is injected as window-
// system events and reaches the world through the platform's pump, one pass
// (pump, one fixed step, one frame) at a time. Runs under Xvfb.
#pragma once

#include "EditorInput.h"

#include "game/GameWorld.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/core/CalendarClock.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/ComponentStore.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/Selected.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/ScreenToWorld.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include "platform/EventKit.h"
#include "platform/Window.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace editortest {

inline constexpr const char* kLevel1 = "Resources\\Scenes\\Level1.scene";

class SceneToolsGame : public GameWorld {
public:
    SceneToolsGame() { KV::SetCalendarClock(&calendar); }
    ~SceneToolsGame() override { KV::SetCalendarClock(nullptr); }

    // What Run does before its loop, then the level in place of the menus.
    void Start()
    {
        KV::WorldCore& world = GetWorld();
        KV::EntityManager& entities = *world.GetSystem<KV::EntityManager>();
        const std::int32_t selected = KV::ComponentRegistry::IndexOf<KV::Selected>();
        if (selected < 0)
            entities.RegisterComponent<KV::Selected>(KV::ComponentForm::NotSaved);
        else if (!entities.GetComponentStore().FindPool(selected))
            entities.GetComponentStore().CreatePool<KV::Selected>();
        RegisterEngineSystems();
        Init();
        KV::SetTimeScale(1.0);
    }

private:
    KV::ManualCalendarClock calendar{1000000};
};

// A point in window pixels, origin top left.
struct Pixel {
    int x, y;
};

class EditorSceneTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    void SetUp() override
    {
        game = std::make_unique<SceneToolsGame>();
        scriptedOnly = std::make_unique<eventkit::ScriptedFocusOnly>();
        ASSERT_TRUE(game->HasContext());
        game->GetWindow().Resize(kWidth, kHeight);
        game->Start();
        world = &game->GetWorld();
        entities = world->GetSystem<KV::EntityManager>();
        world->Clear();
        world->LoadScene(kLevel1);
        // Paused, as the editor holds a scene it edits.
        world->StopSystems();
        editorCamera = MakeEditorCamera();
        windowId = platform::GetNativeWindowId(game->GetWindow().GetHandle());
        eventkit::DrainUntilQuiet();
        KV::SetMouseButtons(0);
        Pass();
    }

    void TearDown() override
    {
        scriptedOnly.reset();
        game.reset();
        KV::SetMouseButtons(0);
        KV::SetMouseWheel(0);
    }

    KV::Entity MakeEditorCamera()
    {
        using namespace KV::COMPONENT;
        return entities->CreateEntity<Transform, WorldTransform, LocalToWorld, TAG::EditorCamera, Camera>(
            Transform({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(), LocalToWorld(),
            TAG::EditorCamera(),
            Camera({0.0f, 0.0f, 0.0f}, Camera::Orthographic, false, 0, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f, 1.0f, 90.0f,
                   1280.0f, 720.0f));
    }

    // An entity of the scene's kind at a known place, above all of the level.
    KV::Entity AddBox(float x, float y, float z, float width, float height)
    {
        using namespace KV::COMPONENT;
        return entities->CreateEntity<Transform, WorldTransform, LocalToWorld>(
            Transform({x, y, z}, {0.0f, 0.0f, 0.0f}, {width, height, 1.0f}), WorldTransform(), LocalToWorld());
    }

    void Inject(const SDL_Event& event) { InjectInto(windowId, event); }

    // One pass of the main loop: a fixed step and a frame.
    void Pass(int passes = 1)
    {
        for (int i = 0; i < passes; ++i) {
            world->UpdateStep();
            world->Draw();
            KV::SetMouseWheel(0);
        }
    }

    void MoveTo(Pixel at) { Inject(eventkit::Motion(at.x, at.y)); }

    // ImGui finds the window under the pointer from the window system's own
    // pointer, which a test cannot move without moving it for every program
    // on the display: the hovered window is set instead, for the updates of
    // these passes, as ImGui's last frame would have found it.
    void PassOverTool(int passes = 1)
    {
        for (int i = 0; i < passes; ++i) {
            ImGuiWindow* tool = ImGui::FindWindowByName("Tool");
            ASSERT_NE(tool, nullptr);
            ImGui::GetCurrentContext()->HoveredWindow = tool;
            world->UpdateStep();
            world->Draw();
            KV::SetMouseWheel(0);
        }
    }
    // A pinned, empty ImGui window of 300 x 200 pixels at the top right.
    void AddToolWindow()
    {
        world->GetSystem<KV::ImGuiSystem>()->AddWindow(
            KV::ImGuiCallback(&DrawNothing),
            {"Tool", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize,
             {{900.0f, 100.0f}, 0, {}, false}, {{300.0f, 200.0f}, 0, false}});
    }
    static void DrawNothing() {}
    static constexpr Pixel kInTool{1050, 200};
    void Press(Pixel at, Uint8 button = SDL_BUTTON_LEFT)
    {
        MoveTo(at);
        Inject(eventkit::Button(true, button, at.x, at.y));
    }
    void Release(Pixel at, Uint8 button = SDL_BUTTON_LEFT) { Inject(eventkit::Button(false, button, at.x, at.y)); }
    void Key(bool down, SDL_Scancode scancode, SDL_Keycode sym) { Inject(eventkit::Key(down, scancode, sym)); }

    // The pointer brought over, a press, a move in a few passes and a
    // release, each seen by an update.
    void Drag(Pixel from, Pixel to, Uint8 button = SDL_BUTTON_LEFT)
    {
        MoveTo(from);
        Pass();
        Press(from, button);
        Pass();
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i) {
            MoveTo({from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
            Pass();
        }
        Release(to, button);
        Pass();
    }

    void Click(Pixel at)
    {
        MoveTo(at);
        Pass();
        Press(at);
        Pass();
        Release(at);
        Pass();
    }

    KV::COMPONENT::Camera EditorCameraValue() const
    {
        return entities->GetComponent<KV::COMPONENT::Camera>(editorCamera);
    }

    // The window pixel that the editor camera (or the given camera) shows at
    // a world point; found from the camera's own conversion, which is affine
    // in each axis.
    Pixel PixelOf(float worldX, float worldY) const { return PixelOf(editorCamera, worldX, worldY); }
    Pixel PixelOf(KV::Entity cameraEntity, float worldX, float worldY) const
    {
        const auto camera = entities->GetComponent<KV::COMPONENT::Camera>(cameraEntity);
        const KV::KMFLOAT4 viewport{0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)};
        const KV::KMFLOAT2 origin = KV::ScreenToWorld(camera, 0.0f, 0.0f, viewport);
        const KV::KMFLOAT2 step = KV::ScreenToWorld(camera, 100.0f, 100.0f, viewport);
        const float perPixelX = (step.x - origin.x) / 100.0f;
        const float perPixelY = (step.y - origin.y) / 100.0f;
        return {static_cast<int>(std::lround((worldX - origin.x) / perPixelX)),
                static_cast<int>(std::lround((worldY - origin.y) / perPixelY))};
    }

    std::vector<KV::Entity> SelectedEntities()
    {
        KV::EntityQuery query{KV::With<KV::Selected>()};
        entities->RefreshQuery(query);
        return query.GetEntities();
    }

    bool IsSelected(KV::Entity entity) { return entities->HasComponent<KV::Selected>(entity); }

    KV::COMPONENT::Transform TransformOf(KV::Entity entity)
    {
        return entities->GetComponent<KV::COMPONENT::Transform>(entity);
    }

    std::unique_ptr<SceneToolsGame> game;
    KV::World* world = nullptr;
    KV::EntityManager* entities = nullptr;
    KV::Entity editorCamera{};
    Uint32 windowId = 0;
    std::unique_ptr<eventkit::ScriptedFocusOnly> scriptedOnly;
};

} // namespace editortest
