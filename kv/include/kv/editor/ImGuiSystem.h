// The Dear ImGui host: owns the ImGui context, connects it to the game window
// and to OpenGL, and draws every editor window and bar that tools register, once
// per drawn frame (the world's draw calls RenderFrame after the camera passes).
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include "platform/Window.h"

#include <imgui.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace KV {

// 0 playing, 1 paused, 2 stopped. Registered windows are drawn only while the
// editor is not playing; menu bars are drawn whatever it holds.
extern std::int32_t EditorPlayState;

// A draw callback that remembers what it was made from (a member function and
// its object, or a plain function), so the tool that registered it can remove
// exactly its own entry again.
class ImGuiCallback
{
public:
    template <class Owner>
    ImGuiCallback(Owner* owner, void (Owner::*method)())
        : call([owner, method] { (owner->*method)(); }), object(owner)
    {
        static_assert(sizeof(method) <= sizeof(MethodKey), "member function pointer too large for its key");
        std::memcpy(methodKey.data(), &method, sizeof(method));
    }

    explicit ImGuiCallback(void (*function)())
        : call(function), object(reinterpret_cast<const void*>(function))
    {
    }

    void operator()() const { call(); }
    bool SameAs(const ImGuiCallback& other) const
    {
        return object == other.object && methodKey == other.methodKey;
    }

private:
    using MethodKey = std::array<std::byte, 16>;

    std::function<void()> call;
    const void* object = nullptr;
    MethodKey methodKey{};
};

struct WindowPos
{
    ImVec2 value{0.0f, 0.0f};
    std::int32_t cond = 0; // 0 counts as ImGuiCond_Always
    ImVec2 pivot{0.0f, 0.0f};
    bool relative = false; // value is a fraction of the display size
};

struct WindowSize
{
    ImVec2 value{0.0f, 0.0f};
    std::int32_t cond = 0; // 0 counts as ImGuiCond_Always
    bool relative = false;
};

struct WindowDesc
{
    std::string name;
    bool* open = nullptr; // none: always drawn, no close button
    std::int32_t flags = 0;
    WindowPos position;
    WindowSize size;
};

class ImGuiSystem : public ComponentSystem
{
public:
    // Connects to the application's window (KV::Window, which stands above the
    // editor): the back-end starts on its handle, then the host hooks its messages.
    template <class AppWindow>
    explicit ImGuiSystem(AppWindow& window) : ImGuiSystem(window.GetHandle())
    {
        window.AddMessageHook(&ImGuiSystem::WindowMessageHook);
    }
    explicit ImGuiSystem(platform::WindowHandle window);
    ~ImGuiSystem() override;
    ImGuiSystem(const ImGuiSystem&) = delete;
    ImGuiSystem& operator=(const ImGuiSystem&) = delete;

    void OnUpdate() override {}

    void AddWindow(ImGuiCallback callback, WindowDesc desc);
    void AddMenuBar(ImGuiCallback callback);
    // Removes the first window entry made from the same callback; with none,
    // the first such menu bar. At most one entry goes.
    void RemoveWindow(const ImGuiCallback& callback);
    void ClearWindows();
    void SetMenuBarHeight(const ImVec2& size, bool shown);

    // One frame: back-end frames, every menu bar and window, render. Leaves
    // depth writes off and the scissor test on. With draw false (a frame the
    // world does not present) the windows still run but nothing reaches GL.
    void RenderFrame(bool draw = true);

    // Feeds the message being dispatched into ImGui's input state.
    static void WindowMessageHook(platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                  std::int64_t lParam);

    // True when the next frame may show something of ImGui's: a bar or window
    // is registered, or the last frame drew anything.
    bool MayDrawSomething() const
    {
        return context && (!menuBars.empty() || !windows.empty() || lastFrameHadVertices);
    }

    ImGuiContext* GetContext() const { return context; }
    std::size_t WindowCount() const { return windows.size(); }
    std::size_t MenuBarCount() const { return menuBars.size(); }

private:
    struct WindowEntry
    {
        ImGuiCallback callback;
        WindowDesc desc;
    };

    void DrawWindows();
    void SaveSettingsIfAsked();
    void SaveSettingsIfChanged();

    std::vector<WindowEntry> windows;
    std::vector<ImGuiCallback> menuBars;
    ImGuiContext* context = nullptr;
    bool menuBarShown = false;
    ImVec2 menuBarSize{0.0f, 0.0f};
    bool rendererReady = false;
    // ImGui's own settings file handling reads and rewrites the file in place,
    // so two programs sharing a folder could read a half-written file; the
    // host reads it whole once and replaces it whole when ImGui asks.
    std::string settingsPath = "imgui.ini";
    std::string savedSettings;
    bool settingsFileKept = false; // the file was there but could not be read
    bool frameDrawn = false;
    bool lastFrameHadVertices = false;
};

} // namespace KV
