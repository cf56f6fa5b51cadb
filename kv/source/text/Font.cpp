/*
 * Reads and writes the Font component as JSON: an object with string members "Font" and "Text" and
 * a "color" object holding R, G, B and A numbers. Deserialize handles each member on its own. A
 * missing member is reset to a default. A member of the wrong kind keeps its previous value and is
 * named to a BrokenMembers, which prints every such name in one line when it goes out of scope at
 * the end of the read. A value that is not an object changes nothing.
 */
#include "kv/text/Font.h"

#include "kv/core/BoundedCopy.h"

#include <cmath>
#include <iostream>
#include <limits>

namespace KV::COMPONENT {

namespace {

// Collects the names of the members of the wrong kind, for one line at the end.
class BrokenMembers {
public:
    // Runs when Deserialize returns, so one message covers every broken member of that read;
    // nothing prints when all members were good.
    ~BrokenMembers() {
        if (!names.empty())
            std::cout << "Component \"" << Font::TypeName << "\": member(s) " << names
                      << " of the wrong kind; keeping their previous values\n";
    }
    // Quotes and comma-joins the names: adding Text and then color.A gives "Text", "color.A".
    void Add(std::string_view name) {
        if (!names.empty())
            names += ", ";
        names += '"';
        names += name;
        names += '"';
    }

private:
    std::string names;
};

// A number a float can hold: a larger one would turn into infinity, which the
// writer cannot put back into JSON.
bool IsFloatNumber(const JsonValue& value) {
    return value.IsNumber() && std::fabs(value.GetDouble()) <= std::numeric_limits<float>::max();
}

// A missing key empties the field; a key holding a non-string value leaves the field untouched.
void ReadText(const JsonValue& object, const char* key, char (&out)[Font::TextSize], BrokenMembers& broken) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd())
        CopyBounded(out, "");
    else if (member->value.IsString())
        CopyBounded(out, std::string_view(member->value.GetString(), member->value.GetStringLength()));
    else
        broken.Add(key);
}

// The fallback applies only inside a present color object: {"R": 1} leaves G and B at 0 and A at
// 1. When the color object is absent, Deserialize uses DefaultColor instead.
void ReadChannel(const JsonValue& color, const char* key, float fallback, float& out, BrokenMembers& broken) {
    const auto member = color.FindMember(key);
    if (member == color.MemberEnd())
        out = fallback;
    else if (IsFloatNumber(member->value))
        out = static_cast<float>(member->value.GetDouble());
    else
        broken.Add(std::string("color.") + key);
}

} // namespace

Font::Font(const std::string& fontName, const std::string& textValue, const KMFLOAT4& colorValue) : color(colorValue) {
    CopyBounded(font, fontName);
    CopyBounded(text, textValue);
}

// Writes the same keys that Deserialize reads, with each channel widened to double.
void Font::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    writer.Key("Font");
    writer.String(font);
    writer.Key("Text");
    writer.String(text);
    writer.Key("color");
    writer.StartObject();
    writer.Key("R");
    writer.Double(static_cast<double>(color.x));
    writer.Key("G");
    writer.Double(static_cast<double>(color.y));
    writer.Key("B");
    writer.Double(static_cast<double>(color.z));
    writer.Key("A");
    writer.Double(static_cast<double>(color.w));
    writer.EndObject();
    writer.EndObject();
}

void Font::Deserialize(const JsonValue& value) {
    if (!value.IsObject()) {
        // Returns before any BrokenMembers exists, so this is the only message printed.
        std::cout << "Component \"" << TypeName << "\": its JSON value is not an object; keeping the previous values\n";
        return;
    }
    BrokenMembers broken;
    ReadText(value, "Font", font, broken);
    ReadText(value, "Text", text, broken);
    // A color that is present but not an object is reported and keeps all four channels.
    const auto colorMember = value.FindMember("color");
    if (colorMember == value.MemberEnd()) {
        color = DefaultColor;
    } else if (!colorMember->value.IsObject()) {
        broken.Add("color");
    } else {
        const JsonValue& channels = colorMember->value;
        ReadChannel(channels, "R", 0.0f, color.x, broken);
        ReadChannel(channels, "G", 0.0f, color.y, broken);
        ReadChannel(channels, "B", 0.0f, color.z, broken);
        ReadChannel(channels, "A", 1.0f, color.w, broken);
    }
}

} // namespace KV::COMPONENT
