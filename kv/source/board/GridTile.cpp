/*
 * Writes a board tile's grid coordinates and its six byte-sized fields to JSON and reads them
 * back. Both directions use the same eight keys, so each field Serialize writes has a matching
 * read in Deserialize, and the two must be changed together.
 */
#include "kv/board/GridTile.h"

#include "BoardJson.h"

namespace KV::COMPONENT {

void GridTile::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    BoardJson::WriteInt(writer, "X", X);
    BoardJson::WriteInt(writer, "Y", Y);
    BoardJson::WriteByte(writer, "PathfindingType", PathfindingType);
    BoardJson::WriteByte(writer, "FractionType", FractionType);
    BoardJson::WriteByte(writer, "TerrainType", TerrainType);
    BoardJson::WriteByte(writer, "SpecialType", SpecialType);
    BoardJson::WriteByte(writer, "Clearance", Clearance);
    BoardJson::WriteByte(writer, "GridWeight", GridWeight);
    writer.EndObject();
}

// The reader is built with the component's TypeName, and each member is read into the field of the
// same name with the same int or byte kind that Serialize used.
void GridTile::Deserialize(const JsonValue& value) {
    BoardJson::MemberReader reader(value, TypeName);
    reader.Int("X", X);
    reader.Int("Y", Y);
    reader.Byte("PathfindingType", PathfindingType);
    reader.Byte("FractionType", FractionType);
    reader.Byte("TerrainType", TerrainType);
    reader.Byte("SpecialType", SpecialType);
    reader.Byte("Clearance", Clearance);
    reader.Byte("GridWeight", GridWeight);
}

} // namespace KV::COMPONENT
