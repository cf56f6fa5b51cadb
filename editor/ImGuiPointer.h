// What the editor tools ask Dear ImGui about the pointer and the keyboard
// before they act on the scene. Without an ImGui context nothing is captured.
#pragma once

namespace editor {

// The pointer is over some ImGui window.
bool PointerOverImGuiWindow();
// ImGui wants the mouse for itself (a widget is held or hovered).
bool ImGuiWantsMouse();
// A text field has the keyboard.
bool ImGuiWantsText();
// The wheel movement ImGui gathered for the current frame.
float ImGuiMouseWheel();

} // namespace editor
