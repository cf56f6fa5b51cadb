/*
 * Stores a terrain kind as a byte and its weight as an integer, writing both to a JSON object and
 * reading them back under the same two keys.
 */
#include "kv/board/TerrainData.h"

#include "BoardJson.h"

namespace KV::COMPONENT {

void TerrainData::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    BoardJson::WriteByte(writer, "TerrainType", TerrainType);
    BoardJson::WriteInt(writer, "TerrainWeight", TerrainWeight);
    writer.EndObject();
}

void TerrainData::Deserialize(const JsonValue& value) {
    BoardJson::MemberReader reader(value, TypeName);
    reader.Byte("TerrainType", TerrainType);
    reader.Int("TerrainWeight", TerrainWeight);
}

} // namespace KV::COMPONENT
