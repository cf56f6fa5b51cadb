/*
 * Writes CharacterData's fraction, class and direction bytes as one JSON object and reads them
 * back by the same member names.
 */
#include "kv/board/CharacterData.h"

#include "BoardJson.h"

namespace KV::COMPONENT {

void CharacterData::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    BoardJson::WriteByte(writer, "FractionType", FractionType);
    BoardJson::WriteByte(writer, "ClassType", ClassType);
    BoardJson::WriteByte(writer, "Direction", Direction);
    writer.EndObject();
}

void CharacterData::Deserialize(const JsonValue& value) {
    BoardJson::MemberReader reader(value, TypeName);
    reader.Byte("FractionType", FractionType);
    reader.Byte("ClassType", ClassType);
    reader.Byte("Direction", Direction);
}

} // namespace KV::COMPONENT
