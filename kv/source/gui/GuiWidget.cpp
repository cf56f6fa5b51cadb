/*
 * Converts the GuiWidget component to and from a JSON object. Reading is forgiving: a member that
 * is missing or of the wrong kind leaves its field as it was. The keys of all such members are
 * gathered into one message printed at the end. Enabled and the four texts are required, while
 * Alpha is optional but must be finite and within float range.
 */
#include "kv/gui/GuiWidget.h"

#include "kv/core/BoundedCopy.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <string>

namespace KV::COMPONENT {

namespace {

// A member found with the right JSON kind, or null; `broken` collects the keys
// of required members that were missing or of another kind, and of optional
// ones of another kind.
const JsonValue* Find(const JsonValue& object, const char* key, bool (JsonValue::*isKind)() const, bool required,
                      std::string& broken) {
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd()) {
        // A missing optional member is not reported. Keys are joined with commas, so after "Name"
        // and then "Alpha" fail, broken reads "Name, Alpha".
        if (required)
            broken += broken.empty() ? key : std::string(", ") + key;
        return nullptr;
    }
    if (!(found->value.*isKind)()) {
        broken += broken.empty() ? key : std::string(", ") + key;
        return nullptr;
    }
    return &found->value;
}

void ReadText(const JsonValue& object, const char* key, char (&field)[GuiWidget::TextSize], std::string& broken) {
    if (const JsonValue* member = Find(object, key, &JsonValue::IsString, true, broken))
        CopyBounded(field, std::string_view(member->GetString(), member->GetStringLength()));
}

} // namespace

GuiWidget::GuiWidget() = default;

// The texts go through CopyBounded into fixed-size arrays. Members not set here keep their
// defaults.
GuiWidget::GuiWidget(std::string_view name_, std::string_view normal_, std::string_view active_,
                     std::string_view hover_, float alpha_)
    : alpha(alpha_) {
    CopyBounded(name, name_);
    CopyBounded(normal, normal_);
    CopyBounded(active, active_);
    CopyBounded(hover, hover_);
}

void GuiWidget::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    writer.Key("Enabled");
    writer.Bool(enabled);
    writer.Key("Name");
    writer.String(name);
    writer.Key("Normal");
    writer.String(normal);
    writer.Key("Active");
    writer.String(active);
    writer.Key("Hover");
    writer.String(hover);
    writer.Key("Alpha");
    // Written as a double; Deserialize narrows it back to float.
    writer.Double(static_cast<double>(alpha));
    writer.EndObject();
}

void GuiWidget::Deserialize(const JsonValue& value) {
    if (!value.IsObject()) {
        std::cout << TypeName << ": not a JSON object; its defaults are kept\n";
        return;
    }
    std::string broken;
    if (const JsonValue* member = Find(value, "Enabled", &JsonValue::IsBool, true, broken))
        enabled = member->GetBool();
    ReadText(value, "Name", name, broken);
    ReadText(value, "Normal", normal, broken);
    ReadText(value, "Active", active, broken);
    ReadText(value, "Hover", hover, broken);
    if (const JsonValue* member = Find(value, "Alpha", &JsonValue::IsNumber, false, broken)) {
        const double number = member->GetDouble();
        // Non-finite or out-of-range numbers are refused instead of narrowed. Example: 1e39
        // exceeds the largest float (about 3.4e38), so Alpha keeps its value and its key is
        // reported.
        if (std::isfinite(number) && std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))
            alpha = static_cast<float>(number);
        else
            broken += broken.empty() ? "Alpha" : ", Alpha";
    }
    if (!broken.empty())
        std::cout << TypeName << " (\"" << name << "\"): members missing or of the wrong type, kept as they were: "
                  << broken << '\n';
}

} // namespace KV::COMPONENT
