/*
 * Saves and loads an AI component's flags, timers and action bytes as one JSON object, using the
 * same keys both ways. Loading goes through a MemberReader, so a missing or malformed member
 * leaves that field unchanged. The two entity targets are never written, and loading always clears
 * them.
 */
#include "kv/board/AIData.h"

#include "BoardJson.h"

namespace KV::COMPONENT {

void AIData::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    BoardJson::WriteBool(writer, "IsActive", IsActive);
    BoardJson::WriteBool(writer, "IsInAction", IsInAction);
    BoardJson::WriteBool(writer, "HasAttacked", HasAttacked);
    BoardJson::WriteBool(writer, "IsDead", IsDead);
    BoardJson::WriteFloat(writer, "TotalTimer", TotalTimer);
    BoardJson::WriteFloat(writer, "ElapsedTime", ElapsedTime);
    BoardJson::WriteByte(writer, "PrevAction", PrevAction);
    BoardJson::WriteByte(writer, "CurrAction", CurrAction);
    BoardJson::WriteByte(writer, "state", state);
    writer.EndObject();
}

void AIData::Deserialize(const JsonValue& value) {
    BoardJson::MemberReader reader(value, TypeName);
    reader.Bool("IsActive", IsActive);
    reader.Bool("IsInAction", IsInAction);
    reader.Bool("HasAttacked", HasAttacked);
    reader.Bool("IsDead", IsDead);
    reader.Float("TotalTimer", TotalTimer);
    reader.Float("ElapsedTime", ElapsedTime);
    reader.Byte("PrevAction", PrevAction);
    reader.Byte("CurrAction", CurrAction);
    reader.Byte("state", state);
    // The targets are not part of the saved object, so they are reset on every load. They never
    // keep their old values the way a missing member would.
    Target = InvalidEntity;
    SpecialTarget = InvalidEntity;
}

} // namespace KV::COMPONENT
