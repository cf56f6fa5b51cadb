#pragma once
// Dear ImGui's platform back-end (input, display size, clock, the shapes of a
// shown cursor) for a layer window; a cursor the program hid stays hidden.
// The ImGui context must be created (and current) by the caller, and the
// window's GL context current; the OpenGL 3 renderer back-end is plain GL and
// is driven by the caller.

#include "platform/Messages.h"
#include "platform/Window.h"

namespace platform {

bool ImGuiInit(WindowHandle window);
void ImGuiNewFrame();
void ImGuiShutdown();

// Feeds the event a message was made from into ImGui's input state. Returns
// false, doing nothing, when the record carries no event or no ImGui context
// with this back-end is current. The extra mouse buttons (X1, X2) press and
// release ImGui's left button.
bool ImGuiProcessMessage(const Message& message);

} // namespace platform
