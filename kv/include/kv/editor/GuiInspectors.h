// The editor's inspector of GuiWidget (registered under "Gui Widget" before
// main, beside "Gui Button" and "Gui Check Box" with the generic one). It works
// on a copy of the entity's widget and writes it back at once; an entity
// without a widget shows nothing.
#pragma once

#include "kv/ecs/Entity.h"

namespace KV {

// "Enabled", "Name", then "Normal", "Active" and "Hover", each a text field
// that also takes a texture dropped from the resource browser. The opacity is
// not shown.
void GuiWidgetInspector(const Entity& entity);

} // namespace KV
