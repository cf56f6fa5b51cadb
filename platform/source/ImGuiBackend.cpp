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

} // namespace

bool ImGuiInit(WindowHandle handle)
{
    NativeWindow* window = detail::LiveWindow(handle);
    if (!window || !ImGui::GetCurrentContext())
        return false;
    return ImGui_ImplSDL2_InitForOpenGL(window->sdl, SDL_GL_GetCurrentContext());
}

void ImGuiNewFrame()
{
    if (BackendReady())
        ImGui_ImplSDL2_NewFrame();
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
    ImGui_ImplSDL2_ProcessEvent(&event);
    return true;
}

} // namespace platform
