/*
 * Reads and writes the audio components as JSON, and clones the two shared source types. The
 * writers emit every field. The readers first require an object, then check each member's type and
 * print any problem with the type name and key. What a bad or missing member leaves behind differs
 * by component: SFXSetting keeps its value, SongSetting resets a missing volume to 1, and the
 * sound source resets its list and is3d but keeps isLoaded.
 */
#include "kv/audio/AudioComponents.h"

#include "kv/ecs/ComponentJson.h"

#include <cmath>
#include <iostream>

namespace KV::COMPONENT {

namespace {

using ComponentJson::IsFloat;

void Report(std::string_view type, const char* key, const char* problem)
{
    std::cout << type << ": \"" << key << "\" " << problem << '\n';
}

// Reads a number member into `field`; a missing or mistyped member keeps the
// field's value and is reported.
void ReadNumber(const JsonValue& object, const char* key, float& field, std::string_view type)
{
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd())
        return Report(type, key, "is missing, value kept");
    if (!IsFloat(member->value))
        return Report(type, key, "is not a number a float can hold, value kept");
    field = member->value.GetFloat();
}

bool IsObject(const JsonValue& value, std::string_view type)
{
    if (value.IsObject())
        return true;
    std::cout << type << ": value is not a JSON object, defaults kept\n";
    return false;
}

} // namespace

void SFXSetting::Serialize(PrettyWriter& writer) const
{
    writer.StartObject();
    writer.Key("minVolume");
    writer.Double(minVolume);
    writer.Key("maxVolume");
    writer.Double(maxVolume);
    writer.Key("minPitch");
    writer.Double(minPitch);
    writer.Key("maxPitch");
    writer.Double(maxPitch);
    writer.EndObject();
}

void SFXSetting::Deserialize(const JsonValue& value)
{
    // A value that is not an object leaves all four fields as they were.
    if (!IsObject(value, TypeName))
        return;
    ReadNumber(value, "minVolume", minVolume, TypeName);
    ReadNumber(value, "maxVolume", maxVolume, TypeName);
    ReadNumber(value, "minPitch", minPitch, TypeName);
    ReadNumber(value, "maxPitch", maxPitch, TypeName);
}

void SongSetting::Serialize(PrettyWriter& writer) const
{
    writer.StartObject();
    writer.Key("volume");
    writer.Double(volume);
    writer.EndObject();
}

void SongSetting::Deserialize(const JsonValue& value)
{
    if (!IsObject(value, TypeName))
        return;
    const auto member = value.FindMember("volume");
    // Unlike the effect fields, a missing volume is not kept but reset to full volume, 1.
    if (member == value.MemberEnd())
        volume = 1.0f;
    else if (IsFloat(member->value))
        volume = member->value.GetFloat();
    else
        Report(TypeName, "volume", "is not a number a float can hold, value kept");
}

void SoundSourceData::Serialize(PrettyWriter& writer) const
{
    writer.StartObject();
    writer.Key("sources");
    writer.StartArray();
    for (const std::string& name : sources)
        writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    writer.EndArray();
    writer.Key("is3d");
    writer.Bool(is3d);
    writer.Key("isLoaded");
    writer.Bool(isLoaded);
    writer.EndObject();
}

void SoundSourceData::Deserialize(const JsonValue& value)
{
    constexpr std::string_view type = "sound source";
    if (!IsObject(value, type))
        return;

    // The list is emptied first, so a missing or non-array "sources" leaves no sounds rather than
    // the previous ones.
    sources.clear();
    const auto names = value.FindMember("sources");
    if (names != value.MemberEnd()) {
        if (!names->value.IsArray()) {
            Report(type, "sources", "is not an array, no sounds listed");
        } else {
            for (const JsonValue& name : names->value.GetArray()) {
                // Strings keep their order and other entries are skipped one at a time: ["a", 3,
                // "b"] gives a and b, with one report.
                if (name.IsString())
                    sources.emplace_back(name.GetString(), name.GetStringLength());
                else
                    Report(type, "sources", "holds an entry that is not a string, entry skipped");
            }
        }
    }

    // is3d falls back to false when it is missing or mistyped.
    is3d = false;
    const auto spatial = value.FindMember("is3d");
    if (spatial != value.MemberEnd()) {
        if (spatial->value.IsBool())
            is3d = spatial->value.GetBool();
        else
            Report(type, "is3d", "is not a boolean, false taken");
    }

    // isLoaded alone keeps its earlier value when it is missing or mistyped.
    const auto loaded = value.FindMember("isLoaded");
    if (loaded != value.MemberEnd()) {
        if (loaded->value.IsBool())
            isLoaded = loaded->value.GetBool();
        else
            Report(type, "isLoaded", "is not a boolean, value kept");
    }
}

ISharedComponentData* SFXSource::Clone() const
{
    // Copies the whole object, including its source list, into a new one on the heap.
    return new SFXSource(*this);
}

ISharedComponentData* SongSource::Clone() const
{
    return new SongSource(*this);
}

} // namespace KV::COMPONENT
