/*
 * Answers the editor's questions to Dear ImGui about hover, mouse and keyboard capture and wheel
 * movement, each guarded by a check for a current context.
 */
#include "editor/ImGuiPointer.h"

#include <imgui.h>

namespace editor {

bool PointerOverImGuiWindow()
{
    return ImGui::GetCurrentContext() != nullptr && ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow);
}

bool ImGuiWantsMouse()
{
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiWantsText()
{
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantTextInput;
}

float ImGuiMouseWheel()
{
    return ImGui::GetCurrentContext() != nullptr ? ImGui::GetIO().MouseWheel : 0.0f;
}

} // namespace editor
