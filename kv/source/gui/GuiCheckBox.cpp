/*
 * Stores a check box's state as a JSON object with one boolean, "Checked". A non-object or a
 * missing member reads as checked, and a non-boolean member reads as unchecked. Only the missing
 * member goes unreported.
 */
#include "kv/gui/GuiCheckBox.h"

#include <iostream>

namespace KV::COMPONENT {

void GuiCheckBox::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    writer.Key("Checked");
    writer.Bool(checked);
    writer.EndObject();
}

void GuiCheckBox::Deserialize(const JsonValue& value) {
    if (!value.IsObject()) {
        std::cout << TypeName << ": not a JSON object; read as checked\n";
        checked = true;
        return;
    }
    const auto found = value.FindMember("Checked");
    if (found == value.MemberEnd()) {
        checked = true;
        return;
    }
    if (!found->value.IsBool())
        std::cout << TypeName << ": member \"Checked\" is not true or false; read as unchecked\n";
    checked = found->value.IsBool() && found->value.GetBool();
}

} // namespace KV::COMPONENT
