/*
 * Owns a private ImGui context bound to one window and OpenGL, and builds one UI frame each time
 * RenderFrame is called. It keeps ImGui's window placement in a settings file that it reads and
 * writes itself. The constructor and destructor switch to this context only for their own work and
 * then restore whichever context was current. Callers register menu bars and windows as callbacks;
 * each frame calls every menu bar, then places and draws each open window unless EditorPlayState
 * is 0. Settings are written only when their text differs from what was last read or written, and
 * never when the file existed but could not be read.
 */
#include "kv/editor/ImGuiSystem.h"

#include <GL/glew.h>
#include "platform/ImGuiBackend.h"
#include "platform/Files.h"
#include "platform/Messages.h"

#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <iostream>

namespace KV {

// While this is 0 only the menu bars are drawn; any other value also draws the registered windows.
std::int32_t EditorPlayState = 2;

namespace {

// The renderer back-end compiles its shaders for the context we create: a 3.3
// core profile accepts no GLSL older than 1.40.
constexpr const char* kGlslVersion = "#version 330 core";

ImGuiCond ConditionOf(std::int32_t cond)
{
    // A condition of 0 becomes Always, so such a description is applied every frame; other values
    // pass through unchanged as ImGui condition flags.
    return cond == 0 ? ImGuiCond_Always : static_cast<ImGuiCond>(cond);
}

} // namespace

ImGuiSystem::ImGuiSystem(platform::WindowHandle window)
{
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    // CreateContext leaves the new context current only if none was current, so the previous one
    // is put back explicitly.
    if (previous)
        ImGui::SetCurrentContext(previous);

    // The back-ends keep their state in the current context.
    ImGuiContext* current = ImGui::GetCurrentContext();
    // When no context existed before, `current` is our own context, so it stays current after
    // construction.
    ImGui::SetCurrentContext(context);
    // A failed window back-end is only logged, and construction goes on.
    if (!platform::ImGuiInit(window))
        std::cout << "ImGui: the window back-end could not start, editor input is off\n";
    // This flag gates every later call into the OpenGL back-end.
    rendererReady = ImGui_ImplOpenGL3_Init(kGlslVersion);
    if (!rendererReady)
        std::cout << "ImGui: the OpenGL back-end could not start, editor windows are not drawn\n";
    ImGui::StyleColorsDark();
    // With no file name, ImGui neither reads nor writes the file itself; settingsPath is handled
    // here instead.
    ImGui::GetIO().IniFilename = nullptr;
    std::string settings;
    const platform::FileRead read = platform::ReadFileText(settingsPath, settings);
    // The loaded text is remembered, so a layout that has not changed is never rewritten.
    if (read == platform::FileRead::Read)
    {
        ImGui::LoadIniSettingsFromMemory(settings.data(), settings.size());
        savedSettings = std::move(settings);
    }
    else if (read != platform::FileRead::Missing)
    {
        // Something is there that is not ours to replace: it is left as it is.
        settingsFileKept = true;
        std::cout << "ImGui: " << settingsPath << ' ' << platform::DescribeFileRead(read)
                  << ", window places are neither read nor kept\n";
    }
    ImGui::SetCurrentContext(current);
}

ImGuiSystem::~ImGuiSystem()
{
    // Without a context there is nothing to save or shut down.
    if (!context)
        return;
    ImGuiContext* current = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    // ImGui saves on its own shutdown only through its file name, which the
    // host keeps to itself.
    if (frameDrawn)
        SaveSettingsIfChanged();
    if (rendererReady)
        ImGui_ImplOpenGL3_Shutdown();
    platform::ImGuiShutdown();
    ImGui::DestroyContext(context);
    // Leaves no context current when ours was, so the message hook, which
    // stays on the window, ignores every later message.
    if (current != context)
        ImGui::SetCurrentContext(current);
}

void ImGuiSystem::AddWindow(ImGuiCallback callback, WindowDesc desc)
{
    windows.push_back(WindowEntry{std::move(callback), std::move(desc)});
}

void ImGuiSystem::AddMenuBar(ImGuiCallback callback)
{
    menuBars.push_back(std::move(callback));
}

void ImGuiSystem::RemoveWindow(const ImGuiCallback& callback)
{
    // Only the first matching window is removed; menu bars are searched only when no window
    // matches.
    const auto window = std::find_if(windows.begin(), windows.end(),
                                     [&](const WindowEntry& entry) { return entry.callback.SameAs(callback); });
    if (window != windows.end())
    {
        windows.erase(window);
        return;
    }
    const auto bar = std::find_if(menuBars.begin(), menuBars.end(),
                                  [&](const ImGuiCallback& entry) { return entry.SameAs(callback); });
    if (bar != menuBars.end())
        menuBars.erase(bar);
}

void ImGuiSystem::ClearWindows()
{
    // Menu bars stay registered.
    windows.clear();
}

void ImGuiSystem::SetMenuBarHeight(const ImVec2& size, bool shown)
{
    // DrawWindows uses this height to push pinned windows below the bar while it is shown.
    menuBarSize = size;
    menuBarShown = shown;
}

void ImGuiSystem::RenderFrame(bool draw)
{
    if (!context)
        return;
    ImGui::SetCurrentContext(context);
    // Makes the back-end's GL objects once; no GL call after that.
    if (rendererReady)
        ImGui_ImplOpenGL3_NewFrame();
    // The back-ends start their frame before ImGui::NewFrame, which reads the input they provide.
    platform::ImGuiNewFrame();
    ImGui::NewFrame();
    DrawWindows();
    ImGui::Render();
    const ImDrawData* drawData = ImGui::GetDrawData();
    // Recorded even when the frame is not drawn.
    lastFrameHadVertices = drawData && drawData->TotalVtxCount > 0;
    // With draw false the frame is still built, so input and window state advance, but nothing
    // reaches GL.
    if (rendererReady && draw)
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    frameDrawn = true;
    SaveSettingsIfAsked();
    // GL state is changed only after a drawn frame.
    if (!draw)
        return;
    // Leaves depth writes off and the scissor test on after the UI is drawn.
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
}

void ImGuiSystem::SaveSettingsIfAsked()
{
    ImGuiIO& io = ImGui::GetIO();
    if (!io.WantSaveIniSettings)
        return;
    // The request is cleared before saving, so a failed write waits for ImGui's next request.
    io.WantSaveIniSettings = false;
    SaveSettingsIfChanged();
}

void ImGuiSystem::SaveSettingsIfChanged()
{
    std::size_t size = 0;
    const char* text = ImGui::SaveIniSettingsToMemory(&size);
    std::string settings(text, size);
    // A file that could not be read is never overwritten, and identical text is not written again.
    if (settingsFileKept || settings == savedSettings)
        return;
    if (!platform::ReplaceFileText(settingsPath, settings))
    {
        std::cout << "ImGui: cannot write " << settingsPath << ", window places are not kept\n";
        // savedSettings stays as it was, so the next save attempt tries again.
        return;
    }
    savedSettings = std::move(settings);
}

void ImGuiSystem::DrawWindows()
{
    // Bounds are taken once: a menu bar may register a window, which then
    // takes part from the next frame on.
    const std::size_t barCount = menuBars.size();
    // The second bound guards against a callback removing menu bars while the loop runs.
    for (std::size_t i = 0; i < barCount && i < menuBars.size(); ++i)
    {
        // A copy, so the callback stays valid even if its own call changes the vector.
        const ImGuiCallback bar = menuBars[i];
        bar();
    }

    if (EditorPlayState == 0)
        return;

    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const std::size_t windowCount = windows.size();
    for (std::size_t i = 0; i < windowCount && i < windows.size(); ++i)
    {
        const WindowEntry entry = windows[i];
        const WindowDesc& desc = entry.desc;
        if (desc.open && !*desc.open)
            continue;

        // A window whose y is exactly 0 sits at the top and is moved below the menu bar.
        const bool atTop = desc.position.value.y == 0.0f;
        const float offset = menuBarShown ? menuBarSize.y : 0.0f;

        // Size is forced only for non-resizable windows, and position only for non-movable ones.
        if (desc.flags & ImGuiWindowFlags_NoResize)
        {
            ImVec2 size = desc.size.value;
            if (desc.size.relative)
                size = ImVec2(size.x * display.x, size.y * display.y - (atTop ? offset : 0.0f));
            ImGui::SetNextWindowSize(size, ConditionOf(desc.size.cond));
        }
        if (desc.flags & ImGuiWindowFlags_NoMove)
        {
            ImVec2 position = desc.position.value;
            // A relative y of 0 with a 20-pixel bar shown becomes 20; an absolute position is
            // always moved down by the bar height.
            if (desc.position.relative)
                position = ImVec2(position.x * display.x, position.y * display.y + (atTop ? offset : 0.0f));
            else
                position.y += offset;
            ImGui::SetNextWindowPos(position, ConditionOf(desc.position.cond), desc.position.pivot);
        }

        // The callback runs for collapsed and clipped windows too.
        ImGui::Begin(desc.name.c_str(), desc.open, desc.flags);
        entry.callback();
        ImGui::End();
    }
}

void ImGuiSystem::WindowMessageHook(platform::WindowHandle, std::uint32_t, std::uint64_t, std::int64_t)
{
    // Once the context is destroyed, messages reaching the hook are dropped.
    if (!ImGui::GetCurrentContext())
        return;
    if (const platform::Message* message = platform::CurrentMessage())
        platform::ImGuiProcessMessage(*message);
}

} // namespace KV
