// Turns a widget into a button: GUISystem publishes its hover, press, click and
// hover-exit events and keeps its two flags here. Nothing of it is saved, so a
// loaded button starts with both flags clear.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT {

struct GuiButton final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::GuiButton";

    bool hovered = false; // the mouse was over it at the last pass that updated it
    bool clicked = false; // the click of the current press has been published
};

} // namespace KV::COMPONENT
