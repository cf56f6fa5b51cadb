// The real game with the editor's tools registered after it, driven pass by
// pass under a hand-stepped clock: window-system mouse, key and drop events are
// pushed into the platform's queue and dispatched to the window as the main
// loop does, then the world updates and draws (the ImGui frame included).
// Labels are found on screen by reading the frame's draw lists back to text.
#pragma once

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

#include "platform/EventKit.h"
#include "platform/FileDialog.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb/stb_image_write.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace editortest {

struct Box {
    ImVec2 min;
    ImVec2 max;
    ImVec2 Centre() const { return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2); }
};

// A frame read back: rows top first, four bytes a pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // top row first
    std::array<int, 4> At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

class EditorGame : public GameWorld {
public:
    bool Pass() { return RunPass(); }
};

class EditorGameTest : public ::testing::Test {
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

    // Pushes the event and dispatches everything the platform hands over. The
    // pointer-left and focus messages of other windows are not delivered.
    void Inject(const SDL_Event& event)
    {
        ASSERT_TRUE(eventkit::Push(event, windowId));
        platform::Message message;
        while (platform::PeekMessage(message))
            if (message.message != platform::WM_MOUSELEAVE && message.message != platform::WM_ACTIVATE)
                platform::DispatchMessage(message);
    }
    void Move(ImVec2 at)
    {
        mouse = at;
        Inject(eventkit::Motion(static_cast<int>(at.x), static_cast<int>(at.y)));
    }
    static Uint8 SdlButton(int button)
    {
        return button == 0 ? SDL_BUTTON_LEFT : button == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
    }
    void Press(int button = 0)
    {
        Inject(eventkit::Button(true, SdlButton(button), static_cast<int>(mouse.x), static_cast<int>(mouse.y)));
    }
    void Release(int button = 0)
    {
        Inject(eventkit::Button(false, SdlButton(button), static_cast<int>(mouse.x), static_cast<int>(mouse.y)));
    }
    void Tap(SDL_Scancode scancode, SDL_Keycode sym)
    {
        Inject(eventkit::Key(true, scancode, sym));
        Frame();
        Inject(eventkit::Key(false, scancode, sym));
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
    void Frame()
    {
        clock->Advance(kStep);
        KV::UpdateFrameTimer();
        world->Update();
        world->Draw();
        KV::SetMouseWheel(0);
        ImGui::SetCurrentContext(host->GetContext());
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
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
        Move(from);
        Frame();
        Press();
        Frame();
        for (int step = 1; step <= 4; ++step) {
            Move(ImVec2(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
            Frame();
        }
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
    // that name; nothing when it did not.
    static std::optional<Box> Find(const std::string& label, int occurrence = 0, const char* windowName = nullptr)
    {
        const ImGuiWindow* only = windowName ? ImGui::FindWindowByName(windowName) : nullptr;
        std::string wanted;
        for (char c : label)
            if (c != ' ')
                wanted += c;
        ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
        std::map<std::pair<float, float>, const ImFontGlyph*> byUv;
        for (const ImFontGlyph& glyph : font->Glyphs)
            if (glyph.Visible)
                byUv[{glyph.U0, glyph.V0}] = &glyph;
        const ImDrawData* data = ImGui::GetDrawData();
        if (!data)
            return std::nullopt;
        int seen = 0;
        for (int list = 0; list < data->CmdListsCount; ++list) {
            if (only && data->CmdLists[list] != only->DrawList)
                continue;
            const ImVector<ImDrawVert>& v = data->CmdLists[list]->VtxBuffer;
            struct Glyph {
                char c;
                ImVec2 min, max;
                float line; // the top of the glyph's line of text
            };
            std::vector<Glyph> glyphs;
            for (int i = 0; i + 3 < v.Size; ++i) {
                const auto found = byUv.find({v[i].uv.x, v[i].uv.y});
                if (found == byUv.end())
                    continue;
                const ImFontGlyph& g = *found->second;
                if (v[i + 1].uv.x != g.U1 || v[i + 2].uv.y != g.V1 || v[i + 3].uv.x != g.U0)
                    continue;
                glyphs.push_back({static_cast<char>(g.Codepoint), v[i].pos, v[i + 2].pos, v[i].pos.y - g.Y0});
                i += 3;
            }
            for (std::size_t start = 0; start + wanted.size() <= glyphs.size(); ++start) {
                bool match = true;
                for (std::size_t k = 0; k < wanted.size() && match; ++k) {
                    const Glyph& g = glyphs[start + k];
                    match = g.c == wanted[k] &&
                            (k == 0 || (g.min.x >= glyphs[start + k - 1].min.x &&
                                        g.line - glyphs[start + k - 1].line < 1.0f &&
                                        glyphs[start + k - 1].line - g.line < 1.0f &&
                                        g.min.x - glyphs[start + k - 1].max.x < 100.0f));
                }
                if (match && seen++ == occurrence)
                    return Box{glyphs[start].min, glyphs[start + wanted.size() - 1].max};
            }
        }
        return std::nullopt;
    }
    static ImVec2 At(const std::string& label, const char* windowName)
    {
        const std::optional<Box> box = Find(label, 0, windowName);
        EXPECT_TRUE(box.has_value()) << "\"" << label << "\" is not on screen in " << windowName;
        return box ? box->Centre() : ImVec2(-50.0f, -50.0f);
    }
    static ImVec2 At(const std::string& label, int occurrence = 0)
    {
        const std::optional<Box> box = Find(label, occurrence);
        EXPECT_TRUE(box.has_value()) << "\"" << label << "\" is not on screen";
        return box ? box->Centre() : ImVec2(-50.0f, -50.0f);
    }
    static ImGuiWindow* Window(const char* name) { return ImGui::FindWindowByName(name); }

    // The editor's part of the last frame, drawn again from its draw lists
    // into the back buffer over black and read back.
    Picture Shot() const
    {
        Picture picture;
        picture.width = static_cast<int>(ImGui::GetIO().DisplaySize.x);
        picture.height = static_cast<int>(ImGui::GetIO().DisplaySize.y);
        std::vector<unsigned char> rows(static_cast<std::size_t>(picture.width) * picture.height * 4);
        glViewport(0, 0, picture.width, picture.height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        picture.rgba.resize(rows.size());
        const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(rows.data() + (picture.height - 1 - y) * stride, stride, picture.rgba.data() + y * stride);
        return picture;
    }
    static void Save(const Picture& picture, const std::string& file)
    {
        stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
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
    Uint32 windowId = 0;
    ImVec2 mouse{-50.0f, -50.0f};
};

} // namespace editortest
