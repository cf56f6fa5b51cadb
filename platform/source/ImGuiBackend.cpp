#include "platform/ImGuiBackend.h"

#include "WindowRegistry.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstring>

namespace platform {

namespace {

// The back-end keeps its state in the current ImGui context.
bool BackendReady()
{
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().BackendPlatformUserData != nullptr;
}

// The pointer as the events handed to ImGui tell it. SDL's polled state, which
// the back-end reads, misses events that did not come from the window system
// (pushed ones), so buttons held, modifiers and the position come from the
// events too.
struct PointerFromEvents
{
    bool held[3] = {false, false, false};
    bool placed = false;
    ImVec2 position{0.0f, 0.0f};
};
PointerFromEvents pointer;

int ButtonIndex(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

void Track(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
        pointer.placed = true;
        pointer.position = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        pointer.placed = true;
        pointer.position = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (const int index = ButtonIndex(event.button.button); index >= 0)
            pointer.held[index] = event.type == SDL_MOUSEBUTTONDOWN;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // The modifiers as the event carries them, not as SDL last polled them.
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
        io.KeyShift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        io.KeyAlt = (event.key.keysym.mod & KMOD_ALT) != 0;
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE)
            pointer = PointerFromEvents{};
        break;
    default: break;
    }
}

} // namespace

bool ImGuiInit(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window || !ImGui::GetCurrentContext())
        return false;
    pointer = PointerFromEvents{};
    return ImGui_ImplSDL2_InitForOpenGL(window->sdl, SDL_GL_GetCurrentContext());
}

void ImGuiNewFrame()
{
    if (!BackendReady())
        return;
    ImGuiIO& io = ImGui::GetIO();
    // Whether the system cursor shows is the program's choice (the game hides
    // it and draws its own). The back-end gives a shown cursor ImGui's shapes,
    // but it would also show a hidden one again every frame.
    const ImGuiConfigFlags flags = io.ConfigFlags;
    if (SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE)
        io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui_ImplSDL2_NewFrame();
    io.ConfigFlags = flags;
    for (int i = 0; i < 3; ++i)
        io.MouseDown[i] = io.MouseDown[i] || pointer.held[i];
    if (pointer.placed)
        io.MousePos = pointer.position;
}

void ImGuiShutdown()
{
    if (BackendReady())
        ImGui_ImplSDL2_Shutdown();
}

bool ImGuiProcessMessage(const Message& message)
{
    if (!message.event.present || !BackendReady())
        return false;
    SDL_Event event;
    std::memcpy(&event, message.event.bytes.data(), sizeof(SDL_Event));
    // ImGui knows three buttons: the extra ones (X1, X2) press and release
    // its left button, and the back-end takes them for it.
    if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
        (event.button.button == SDL_BUTTON_X1 || event.button.button == SDL_BUTTON_X2))
        event.button.button = SDL_BUTTON_LEFT;
    ImGui_ImplSDL2_ProcessEvent(&event);
    Track(event);
    return true;
}

} // namespace platform
