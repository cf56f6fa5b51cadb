// Makes an entity a screen widget: GUISystem draws it as a textured quad over
// its WorldTransform rectangle and tests it against the mouse. The texture
// names are file names of the texture cache, one per visual state; the name is
// what the button events carry, for listeners to tell widgets apart.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstddef>
#include <string_view>

namespace KV::COMPONENT {

struct GuiWidget final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::GuiWidget";
    static constexpr std::size_t TextSize = 256;

    // Enabled, every text empty, opaque.
    GuiWidget();
    // Each text is cut to 255 characters; the rest of every array is zero.
    GuiWidget(std::string_view name, std::string_view normal, std::string_view active, std::string_view hover,
              float alpha);

    // {"Enabled", "Name", "Normal", "Active", "Hover", "Alpha"}
    void Serialize(PrettyWriter& writer) const override;
    // The first five members are required: one that is missing or of another
    // JSON type keeps its field as it was and is reported on one line.
    // "Alpha" is optional.
    void Deserialize(const JsonValue& value) override;

    bool enabled = true;
    char name[TextSize] = {};
    char normal[TextSize] = {};   // texture shown while the mouse is elsewhere
    char active[TextSize] = {};   // shown in the pass of a press, and while a check box is checked
    char hover[TextSize] = {};    // shown while the mouse is over the widget
    float alpha = 1.0f;
};

} // namespace KV::COMPONENT
