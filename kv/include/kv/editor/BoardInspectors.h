// The editor's inspectors of the board and unit records, the tile overlay's
// settings and the board's tile generator. All are registered before main under
// their display names; an entity without the inspected record shows nothing.
// Every inspector works on a copy and writes it back each time it is drawn.
#pragma once

#include "kv/ecs/Entity.h"

#include <cstdint>

namespace KV {

namespace COMPONENT {
struct PathfindingBoard;
} // namespace COMPONENT

void DrawCharacterDataInspector(const Entity& entity);
void DrawTerrainDataInspector(const Entity& entity);
void DrawAIDataInspector(const Entity& entity);
void DrawActionListInspector(const Entity& entity);
void DrawGridTileInspector(const Entity& entity);
void DrawGridTileDrawerInspector(const Entity& entity);
// The record's fields, then the "Generate" button under "Grid Tile Generation".
void DrawPathfindingBoardInspector(const Entity& entity);

// Boards larger than this are refused by the generator.
inline constexpr std::int64_t MaxGeneratedTiles = 65536;

// One tile entity per cell of `board`, centred on the board entity's position:
// row by row, each with a Transform, WorldTransform, LocalToWorld, a sprite
// Renderer, a passable free GridTile and a name "Tile:c , r". Existing tiles
// are left alone. A width or height of 0 or less creates nothing; a board of
// more than MaxGeneratedTiles tiles is refused with one line. Returns the
// number of tiles created.
std::int64_t GenerateGridTiles(const Entity& boardEntity, const COMPONENT::PathfindingBoard& board);

} // namespace KV
