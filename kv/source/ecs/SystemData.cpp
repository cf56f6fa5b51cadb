/*
 * Holds a system's enabled flag and fixed-size name buffer, and writes or reads them as a JSON
 * object with "enabled" and "name" keys. Deserialize changes only members that are present with
 * the right type, logging and keeping the others.
 */
#include "kv/ecs/SystemData.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace Engine {

SystemData::SystemData(std::string_view text, bool isEnabled) : enabled(isEnabled)
{
    SetName(text);
}

void SystemData::SetName(std::string_view text)
{
    // Longer text is cut to kNameSize - 1 bytes so the terminator always fits; an empty view gives
    // an empty name.
    const std::size_t length = std::min(text.size(), kNameSize - 1);
    std::memcpy(name, text.data(), length);
    name[length] = '\0';
}

void SystemData::Serialize(KV::PrettyWriter& writer) const
{
    writer.StartObject();
    writer.Key("enabled");
    writer.Bool(enabled);
    writer.Key("name");
    // The length is taken up to the buffer's first terminator.
    writer.String(name, static_cast<rapidjson::SizeType>(std::strlen(name)));
    writer.EndObject();
}

void SystemData::Deserialize(const KV::JsonValue& value)
{
    // A non-object value changes neither member.
    if (!value.IsObject()) {
        std::cout << "SystemData: expected an object; the value is kept" << std::endl;
        return;
    }
    const auto enabledMember = value.FindMember("enabled");
    if (enabledMember != value.MemberEnd() && enabledMember->value.IsBool())
        enabled = enabledMember->value.GetBool();
    else
        std::cout << "SystemData: \"enabled\" is missing or not a boolean; kept" << std::endl;
    const auto nameMember = value.FindMember("name");
    if (nameMember != value.MemberEnd() && nameMember->value.IsString())
        SetName(std::string_view(nameMember->value.GetString(), nameMember->value.GetStringLength()));
    else
        std::cout << "SystemData: \"name\" is missing or not a string; kept" << std::endl;
}

} // namespace Engine
