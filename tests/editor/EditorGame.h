// The real game with the editor's tools registered after it, driven pass by
// pass under a hand-stepped clock: window-system mouse, key and drop events are
// pushed into the platform's queue and dispatched to the window as the main
// loop does, then the world updates and draws (the ImGui frame included).
// Labels are found on screen by reading the frame's draw lists back to text.
#pragma once

#include "EditorInput.h"

#include "editor/ContextMenuSystem.h"
#include "editor/DebugLogSystem.h"
#include "editor/MainMenuBarSystem.h"
#include "editor/PlayPauseBarSystem.h"
#include "editor/ProfilerSystem.h"
#include "editor/ResourceSystem.h"

#include "game/GameWorld.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/core/GameClock.h"
#include "kv/core/TimeSource.h"
#include "kv/ecs/EntityManager.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/render/FramePixels.h"

#include "platform/EventKit.h"
#include "platform/FileDialog.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editortest {

// A frame read back: `At` counts pixels from the top left.
using Picture = KV::test::FramePixels;

class EditorGame : public GameWorld {
public:
    bool Pass() { return RunPass(); }
};

class EditorGameTest : public ::testing::Test, protected EditorInput {
protected:
    static constexpr std::int64_t kStep = 16'666'667;

    void SetUp() override
    {
        clock = std::make_unique<KV::ManualTimeSource>(std::int64_t{1'000'000'000});
        KV::SetTimeSource(clock.get());
        KV::ResetFrameTimer();
        game = std::make_unique<EditorGame>();
        ASSERT_TRUE(game->HasContext());
        focus = std::make_unique<eventkit::ScriptedFocusOnly>();
        game->Start();
        world = &game->GetWorld();
        entities = world->GetSystem<KV::EntityManager>();
        host = world->GetSystem<KV::ImGuiSystem>();
        ASSERT_NE(host, nullptr);
        ImGui::SetCurrentContext(host->GetContext());
        ImGui::GetIO().IniFilename = nullptr;
        windowId = platform::GetNativeWindowId(game->GetWindow().GetHandle());
        profiler = world->AddSystem<Engine::ProfilerSystem>();
        log = world->AddSystem<Engine::DebugLogSystem>();
        menuBar = world->AddSystem<MainMenuBarSystem>();
        world->AddSystem<KV::ContextMenuSystem>()->AddToHost();
        browser = world->AddSystem<ResourceSystem>(game->GetWindow());
        playBar = world->AddSystem<PlayPauseBarSystem>();
        Move(ImVec2(-50.0f, -50.0f));
        Frames(2);
    }

    void TearDown() override
    {
        platform::SetFileDialogAnswer(nullptr);
        game.reset();
        focus.reset();
        KV::SetTimeSource(nullptr);
        KV::ResetFrameTimer();
        KV::SetTimeScale(1.0);
        KV::EditorPlayState = 2;
    }

    void Tap(SDL_Scancode scancode, SDL_Keycode sym)
    {
        Key(true, scancode, sym);
        Frame();
        Key(false, scancode, sym);
        Frame();
    }
    void Type(const std::string& text)
    {
        for (char c : text) {
            Inject(eventkit::Text(std::string(1, c)));
            Frame();
        }
    }
    void Drop(const std::vector<std::string>& files)
    {
        SDL_Event event{};
        event.type = SDL_DROPBEGIN;
        Inject(event);
        for (const std::string& file : files) {
            event = {};
            event.type = SDL_DROPFILE;
            event.drop.file = SDL_strdup(file.c_str()); // the event owns its name
            Inject(event);
        }
        event = {};
        event.type = SDL_DROPCOMPLETE;
        Inject(event);
    }

    // One step of game time, one update and one drawn frame, as the main loop
    // runs them.
    void Frame() override
    {
        clock->Advance(kStep);
        KV::UpdateFrameTimer();
        world->Update();
        world->Draw();
        KV::SetMouseWheel(0);
        ImGui::SetCurrentContext(host->GetContext());
    }
    void Click(ImVec2 at, int button = 0)
    {
        Move(at);
        Frame();
        Press(button);
        Frame();
        Release(button);
        Frame();
    }
    // Presses on `from`, moves to `to` over a few frames and lets go there.
    void Drag(ImVec2 from, ImVec2 to)
    {
        PressAndMove(from, to);
        Release();
        Frames(2);
    }
    // Opens the menu of the bar and chooses the item, both found by label.
    void Choose(const std::string& menu, const std::string& item)
    {
        Click(At(menu, "##MainMenuBar"));
        Move(At(item, "##Menu_00"));
        Frame();
        Press();
        Frame();
        Release();
        Frames(2);
    }

    // Where the last frame drew `label` (spaces ignored, one line), in the
    // occurrence'th place of the draw lists' order, or only in the window of
    // that name; nothing when it did not. The bars and tables space their
    // texts widely: a label's glyphs may lie up to 100 pixels apart.
    static std::optional<Box> Find(const std::string& label, int occurrence = 0, const char* windowName = nullptr)
    {
        return FindLabel(label, occurrence, windowName, 100.0f);
    }
    static ImVec2 At(const std::string& label, const char* windowName)
    {
        return CentreOf(Find(label, 0, windowName), label, windowName);
    }
    static ImVec2 At(const std::string& label, int occurrence = 0) { return CentreOf(Find(label, occurrence), label); }

    // The editor's part of the last frame, drawn again from its draw lists
    // into the back buffer over black and read back.
    Picture Shot() const
    {
        const int width = static_cast<int>(ImGui::GetIO().DisplaySize.x);
        const int height = static_cast<int>(ImGui::GetIO().DisplaySize.y);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
        glReadBuffer(GL_BACK);
        Picture picture;
        picture.Read(width, height);
        return picture;
    }

    // Every living entity.
    std::size_t EntityCount() const { return entities->GetAllEntities().size(); }

    std::unique_ptr<KV::ManualTimeSource> clock;
    std::unique_ptr<EditorGame> game;
    std::unique_ptr<eventkit::ScriptedFocusOnly> focus;
    KV::World* world = nullptr;
    KV::EntityManager* entities = nullptr;
    KV::ImGuiSystem* host = nullptr;
    Engine::ProfilerSystem* profiler = nullptr;
    Engine::DebugLogSystem* log = nullptr;
    MainMenuBarSystem* menuBar = nullptr;
    ResourceSystem* browser = nullptr;
    PlayPauseBarSystem* playBar = nullptr;
};

} // namespace editortest
