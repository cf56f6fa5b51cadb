/*
 * Writes GridData's column and row, its two float offsets and its clearance as one JSON object.
 * The same five members are read back by name, with the integers read as integers and the offsets
 * as floats.
 */
#include "kv/board/GridData.h"

#include "BoardJson.h"

namespace KV::COMPONENT {

void GridData::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    BoardJson::WriteInt(writer, "XPos", XPos);
    BoardJson::WriteInt(writer, "YPos", YPos);
    BoardJson::WriteFloat(writer, "XOffset", XOffset);
    BoardJson::WriteFloat(writer, "YOffset", YOffset);
    BoardJson::WriteInt(writer, "Clearance", Clearance);
    writer.EndObject();
}

void GridData::Deserialize(const JsonValue& value) {
    BoardJson::MemberReader reader(value, TypeName);
    reader.Int("XPos", XPos);
    reader.Int("YPos", YPos);
    reader.Float("XOffset", XOffset);
    reader.Float("YOffset", YOffset);
    reader.Int("Clearance", Clearance);
}

} // namespace KV::COMPONENT
