/*
 * Holds a fixed array of kSize action entries and moves it to and from JSON as an "Actions" array
 * of objects. Serializing always writes all kSize slots, including unused ones. Deserializing
 * fills slots in order from the array. Any slot beyond the array's length, and any member an
 * element lacks, keeps its earlier value.
 */
#include "kv/board/ActionList.h"

#include "BoardJson.h"

#include <string>

namespace KV::COMPONENT {

// The entries are copied first. Only entries whose action is not Invalid then get initialTimer;
// Invalid slots keep the timer they were copied with.
ActionList::ActionList(const std::array<ActionListEntry, kSize>& entries, float initialTimer) : Actions(entries) {
    for (ActionListEntry& entry : Actions)
        if (entry.action != ToByte(ActionType::Invalid))
            entry.timer = initialTimer;
}

void ActionList::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    writer.Key("Actions");
    writer.StartArray();
    for (const ActionListEntry& entry : Actions) {
        writer.StartObject();
        BoardJson::WriteByte(writer, "action", entry.action);
        BoardJson::WriteByte(writer, "filter", entry.filter);
        BoardJson::WriteBool(writer, "active", entry.active);
        BoardJson::WriteBool(writer, "delayed", entry.delayed);
        BoardJson::WriteFloat(writer, "timer", entry.timer);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

void ActionList::Deserialize(const JsonValue& value) {
    BoardJson::MemberReader reader(value, TypeName);
    const JsonValue* actions = reader.Member("Actions");
    // A missing "Actions" has already been reported as missing by the reader, so this simply
    // stops.
    if (actions == nullptr)
        return;
    if (!actions->IsArray())
        return reader.Report("\"Actions\" is not an array");
    const rapidjson::SizeType count = actions->Size();
    // A longer array is only noted on the diagnostic line. Its first kSize elements are still read
    // below, and the rest are ignored.
    if (count > kSize)
        reader.Report("\"Actions\" holds " + std::to_string(count) + " entries, only the first " +
                      std::to_string(kSize) + " are read");
    for (rapidjson::SizeType i = 0; i < count && i < kSize; ++i) {
        ActionListEntry& entry = Actions[i];
        if (reader.Begin((*actions)[i], "Actions[" + std::to_string(i) + "].")) {
            reader.Byte("action", entry.action);
            reader.Byte("filter", entry.filter);
            reader.Bool("active", entry.active);
            reader.Bool("delayed", entry.delayed);
            reader.Float("timer", entry.timer);
        }
        // End runs even when Begin failed. It sets the reader back from the null object a failed
        // Begin leaves to the record's own object, so the next element is read normally.
        reader.End();
    }
}

} // namespace KV::COMPONENT
