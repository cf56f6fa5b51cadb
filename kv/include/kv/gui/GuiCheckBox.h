// Turns a widget into a check box: each fresh press over it flips the value,
// and the widget shows its active texture while the value is set.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT {

struct GuiCheckBox final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::GuiCheckBox";

    GuiCheckBox() = default;
    explicit GuiCheckBox(bool checked_) : checked(checked_) {}

    // {"Checked"}
    void Serialize(PrettyWriter& writer) const override;
    // An absent "Checked" reads as set; otherwise only the JSON value true sets it.
    void Deserialize(const JsonValue& value) override;

    bool checked = false;
};

} // namespace KV::COMPONENT
