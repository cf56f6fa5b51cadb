// What makes an entity show text: the font file (relative to the executable's
// folder, e.g. "Resources\Fonts\arial.ttf"), the text (one byte per character,
// "\n" starts a line) and its colour. FontSystem draws it from the entity's
// world position, scaled by its world scale.
//
// A plain record copied by value; both texts are cut to 255 bytes with the
// terminating zero kept. The default (no font, no text, opaque black) is the
// type's prototype.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace KV::COMPONENT {

struct Font : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::Font";
    static constexpr std::size_t TextSize = 256;
    static constexpr KMFLOAT4 DefaultColor{0.0f, 0.0f, 0.0f, 1.0f};

    Font(const std::string& fontName = "", const std::string& text = "", const KMFLOAT4& color = DefaultColor);

    // {"Font": name, "Text": text, "color": {"R", "G", "B", "A"}}. On reading, a
    // missing member takes its default; a member of the wrong kind is reported
    // on one line and keeps the value it had.
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    char font[TextSize] = {};
    char text[TextSize] = {};
    KMFLOAT4 color = DefaultColor;
};

} // namespace KV::COMPONENT
