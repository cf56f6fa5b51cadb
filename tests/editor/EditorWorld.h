// A world with the ImGui host over the test window (1280 x 720) for driving the
// editor's windows: window-system mouse and key events are pushed into the
// platform's queue and dispatched to the window as the main loop does, then
// one ImGui frame is drawn. Labels are found on screen by reading the frame's
// draw lists back to text.
#pragma once

#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/Selected.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/render/GLTestContext.h"
#include "kv/transform/TransformSystem.h"

#include "platform/EventKit.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <GL/glew.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <stb/stb_image_write.h>

#include <algorithm>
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

class EditorWorldTest : public KV::test::GLTest {
protected:
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        window->Resize(1280, 720);
        // The hook stays on the window when a host goes: added once here, as
        // the one host of a program adds it, so that no message reaches ImGui twice.
        window->AddMessageHook(&KV::ImGuiSystem::WindowMessageHook);
        eventkit::DrainUntilQuiet();
        // The GL drawable follows the new size once a frame has been presented.
        context->SwapBuffers();
    }

    void SetUp() override
    {
        GLTest::SetUp();
        KV::EditorPlayState = 2;
        windowId = platform::GetNativeWindowId(window->GetHandle());
        world = std::make_unique<KV::World>(context.get());
        entities = world->GetSystem<KV::EntityManager>();
        entities->RegisterComponent<KV::Selected>(KV::ComponentForm::NotSaved);
        world->AddSystem<KV::TransformSystem>();
        host = world->AddSystem<KV::ImGuiSystem>(window->GetHandle());
        ImGui::SetCurrentContext(host->GetContext());
        ImGui::GetIO().IniFilename = nullptr;
        Move(ImVec2(-50.0f, -50.0f));
    }

    void TearDown() override
    {
        Release(0);
        Release(1);
        world.reset();
        GLTest::TearDown();
    }

    // Pushes the event and dispatches everything the platform hands over. The
    // pointer-left and focus messages of other windows on the display are not
    // part of the script and are not delivered.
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
    void Key(bool down, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE)
    {
        Inject(eventkit::Key(down, scancode, sym, mod));
    }
    void Ctrl(bool down) { Key(down, SDL_SCANCODE_LCTRL, SDLK_LCTRL, down ? KMOD_LCTRL : KMOD_NONE); }
    // Types the text and a frame, then Enter and a frame.
    void Type(const std::string& text)
    {
        Inject(eventkit::Text(text));
        Frame();
        Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN);
        Frame();
        Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN);
        Frame();
    }

    // One update step of the world and one ImGui frame.
    void Frame()
    {
        world->UpdateStep();
        glViewport(0, 0, 1280, 720);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        host->RenderFrame();
        ImGui::SetCurrentContext(host->GetContext());
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Moves onto the point, presses and releases there, a frame after each
    // (two after the move: an item overlapping another takes the hover from
    // the second frame on).
    void Click(ImVec2 at, int button = 0)
    {
        Move(at);
        Frames(2);
        Press(button);
        Frame();
        Release(button);
        Frame();
    }

    // Presses on `from`, drags to `to` over a few frames and releases there.
    void Drag(ImVec2 from, ImVec2 to)
    {
        Move(from);
        Frame();
        Press();
        Frame();
        for (int step = 1; step <= 4; ++step)
        {
            Move(ImVec2(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
            Frame();
        }
        Frame();
        Release();
        Frame();
        Frame();
    }

    // Where the last frame drew `label` (spaces ignored, one line), in the
    // occurrence'th place of the draw lists' order; nothing when it did not.
    static std::optional<Box> Find(const std::string& label, int occurrence = 0)
    {
        std::string wanted;
        for (char c : label)
            if (c != ' ')
                wanted += c;
        ImFont* font = ImGui::GetFont();
        std::map<std::pair<float, float>, const ImFontGlyph*> byUv;
        for (const ImFontGlyph& glyph : font->Glyphs)
            if (glyph.Visible)
                byUv[{glyph.U0, glyph.V0}] = &glyph;
        const ImDrawData* data = ImGui::GetDrawData();
        if (!data)
            return std::nullopt;
        int seen = 0;
        for (int list = 0; list < data->CmdListsCount; ++list)
        {
            const ImVector<ImDrawVert>& v = data->CmdLists[list]->VtxBuffer;
            struct Glyph {
                char c;
                ImVec2 min, max;
            };
            std::vector<Glyph> glyphs;
            for (int i = 0; i + 3 < v.Size; ++i)
            {
                const auto found = byUv.find({v[i].uv.x, v[i].uv.y});
                if (found == byUv.end())
                    continue;
                const ImFontGlyph& g = *found->second;
                if (v[i + 1].uv.x != g.U1 || v[i + 2].uv.y != g.V1 || v[i + 3].uv.x != g.U0)
                    continue;
                glyphs.push_back({static_cast<char>(g.Codepoint), v[i].pos, v[i + 2].pos});
                i += 3;
            }
            for (std::size_t start = 0; start + wanted.size() <= glyphs.size(); ++start)
            {
                bool match = true;
                for (std::size_t k = 0; k < wanted.size() && match; ++k)
                {
                    const Glyph& g = glyphs[start + k];
                    match = g.c == wanted[k] &&
                            (k == 0 || (g.min.x >= glyphs[start + k - 1].min.x &&
                                        g.min.y < glyphs[start + k - 1].max.y &&
                                        glyphs[start + k - 1].min.y < g.max.y &&
                                        g.min.x - glyphs[start + k - 1].max.x < 16.0f));
                }
                if (!match)
                    continue;
                if (seen++ == occurrence)
                    return Box{glyphs[start].min, glyphs[start + wanted.size() - 1].max};
            }
        }
        return std::nullopt;
    }
    static ImVec2 At(const std::string& label, int occurrence = 0)
    {
        const std::optional<Box> box = Find(label, occurrence);
        EXPECT_TRUE(box.has_value()) << "\"" << label << "\" is not on screen";
        return box ? box->Centre() : ImVec2(-50.0f, -50.0f);
    }
    // Writes what the last frame drew (the whole window) as a PNG beside the
    // test program.
    static bool SavePicture(const std::string& file)
    {
        constexpr int width = 1280;
        constexpr int height = 720;
        std::vector<unsigned char> pixels(width * height * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::vector<unsigned char> rows(pixels.size());
        for (int y = 0; y < height; ++y)
            std::copy_n(&pixels[static_cast<std::size_t>((height - 1 - y) * width * 4)], width * 4,
                        &rows[static_cast<std::size_t>(y * width * 4)]);
        return stbi_write_png(file.c_str(), width, height, 4, rows.data(), width * 4) != 0;
    }
    static ImGuiWindow* Window(const char* name) { return ImGui::FindWindowByName(name); }

    Uint32 windowId = 0;
    ImVec2 mouse{-50.0f, -50.0f};
    std::unique_ptr<KV::World> world;
    KV::EntityManager* entities = nullptr;
    KV::ImGuiSystem* host = nullptr;
};

} // namespace editortest
