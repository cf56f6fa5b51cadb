/*
 * Saves and restores the pathfinding board's size in tiles, the size of one tile, and whether the
 * board has been set up, under keys that match between Serialize and Deserialize.
 */
#include "kv/board/PathfindingBoard.h"

#include "BoardJson.h"

namespace KV::COMPONENT {

void PathfindingBoard::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    BoardJson::WriteInt(writer, "NumOfTilesWidth", NumOfTilesWidth);
    BoardJson::WriteInt(writer, "NumOfTilesHeight", NumOfTilesHeight);
    BoardJson::WriteInt(writer, "TileWidth", TileWidth);
    BoardJson::WriteInt(writer, "TileHeight", TileHeight);
    BoardJson::WriteBool(writer, "isBoardSetUp", isBoardSetUp);
    writer.EndObject();
}

void PathfindingBoard::Deserialize(const JsonValue& value) {
    BoardJson::MemberReader reader(value, TypeName);
    reader.Int("NumOfTilesWidth", NumOfTilesWidth);
    reader.Int("NumOfTilesHeight", NumOfTilesHeight);
    reader.Int("TileWidth", TileWidth);
    reader.Int("TileHeight", TileHeight);
    // A board saved with true comes back set up, so PathfindingSystem builds it through its
    // not-built branch without clearing the graph first.
    reader.Bool("isBoardSetUp", isBoardSetUp);
}

} // namespace KV::COMPONENT
