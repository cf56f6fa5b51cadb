// The input script of the editor fixtures: window-system pointer and key
// events are pushed into the platform's queue and dispatched to the test
// window as the main loop does, and labels are found on screen by reading the
// last frame's draw lists back to text. A fixture sets `windowId` once its
// window is made, and its `Frame` runs one step of its world and draws it.
#pragma once

#include "platform/EventKit.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <map>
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

// Pushes the event for the window and dispatches everything the platform hands
// over. The display may be shared with other programs: the pointer-left and
// focus messages their windows cause are not part of the script and are not
// delivered.
inline void InjectInto(Uint32 windowId, const SDL_Event& event)
{
    ASSERT_TRUE(eventkit::Push(event, windowId));
    platform::Message message;
    while (platform::PeekMessage(message))
        if (message.message != platform::WM_MOUSELEAVE && message.message != platform::WM_ACTIVATE)
            platform::DispatchMessage(message);
}

class EditorInput {
protected:
    virtual ~EditorInput() = default;
    virtual void Frame() = 0;
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    void Inject(const SDL_Event& event) { InjectInto(windowId, event); }

    void Move(ImVec2 at)
    {
        mouse = at;
        Inject(eventkit::Motion(static_cast<int>(at.x), static_cast<int>(at.y)));
    }
    // 0 is the left button, 1 the right, 2 the middle, as ImGui counts them.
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

    // The start of a drag: the pointer brought to `from`, pressed there and
    // moved to `to` in four steps, a frame after each. The fixture lets go.
    void PressAndMove(ImVec2 from, ImVec2 to)
    {
        Move(from);
        Frame();
        Press();
        Frame();
        for (int step = 1; step <= 4; ++step) {
            Move(ImVec2(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
            Frame();
        }
    }

    // Where the last frame drew `label` (spaces ignored, one line), in the
    // occurrence'th place of the draw lists' order, or only in the window of
    // that name; nothing when it did not. Two glyphs further apart than
    // `widestGap` pixels belong to two texts.
    static std::optional<Box> FindLabel(const std::string& label, int occurrence, const char* windowName,
                                        float widestGap)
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
                                        g.min.x - glyphs[start + k - 1].max.x < widestGap));
                }
                if (match && seen++ == occurrence)
                    return Box{glyphs[start].min, glyphs[start + wanted.size() - 1].max};
            }
        }
        return std::nullopt;
    }
    // The centre of a label found, or a point off the window (and a failure
    // that names the label) when it was not.
    static ImVec2 CentreOf(const std::optional<Box>& box, const std::string& label, const char* windowName = nullptr)
    {
        EXPECT_TRUE(box.has_value()) << "\"" << label << "\" is not on screen"
                                     << (windowName ? std::string(" in ") + windowName : std::string());
        return box ? box->Centre() : ImVec2(-50.0f, -50.0f);
    }
    static ImGuiWindow* Window(const char* name) { return ImGui::FindWindowByName(name); }

    Uint32 windowId = 0;
    ImVec2 mouse{-50.0f, -50.0f};
};

} // namespace editortest
