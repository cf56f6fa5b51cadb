/*
 * Makes and removes the terrain preview sprites in answer to ShadowTerrainCreate and
 * ShadowTerrainClear. A create event lists candidate tiles around (x, y) and checks each one
 * against the board graph. It then makes one sprite entity per tile that passes and records it in
 * previewEntities. A clear removes the recorded entities and empties the list, while a scene
 * change only empties it. Previews from successive create events pile up until a clear arrives.
 */
#include "game/level/ShadowTerrainSystem.h"

#include "game/events/ChangeScene.h"
#include "game/level/ShadowTerrainClear.h"
#include "game/level/ShadowTerrainCreate.h"

#include "kv/board/BoardGraph.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/GridData.h"
#include "kv/board/TerrainTextures.h"
#include "kv/board/UnitTypes.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/EffectAnimations.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <string>
#include <utility>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Chooses the 3 x 3 shape, its texture and the fire-ground animation.
constexpr std::int32_t kBlockKind = 1;

// Units on a row lie at this depth; the previews share it.
float DepthOfRow(std::int32_t row)
{
    // Example: row 0 gives -0.6 and row 10 gives -0.7, so each row lies 0.01 further along
    // negative depth.
    return -0.6f - static_cast<float>(row) * 0.01f;
}

} // namespace

void ShadowTerrainSystem::OnCreate(std::uint32_t)
{
    eventManager->Subscribe(this, &ShadowTerrainSystem::OnChangeScene);
    eventManager->Subscribe(this, &ShadowTerrainSystem::OnShadowTerrainCreate);
    eventManager->Subscribe(this, &ShadowTerrainSystem::OnShadowTerrainClear);
    previewEntities.clear();
}

void ShadowTerrainSystem::OnChangeScene(::EVENT::ChangeScene*)
{
    previewEntities.clear();
}

void ShadowTerrainSystem::OnShadowTerrainClear(ShadowTerrainClear*)
{
    // Entities are removed at once through the entity manager, and the list is then emptied so
    // that a second clear removes nothing.
    for (const Entity entity : previewEntities)
        entityManager->RemoveEntity(entity);
    previewEntities.clear();
}

void ShadowTerrainSystem::OnShadowTerrainCreate(ShadowTerrainCreate* event)
{
    BoardSystem* boardSystem = world ? world->GetSystem<BoardSystem>() : nullptr;
    // Negative coordinates and a missing board system return before any board access; an unbuilt
    // board returns just below.
    if (!boardSystem || event->x < 0 || event->y < 0)
        return;
    BoardGraph& board = boardSystem->GetBoard();
    if (!board.IsBuilt())
        return;

    const KMFLOAT3 tileSize = board.GetTileSize();
    const bool block = event->kind == kBlockKind;
    std::vector<TileIndex> candidates;
    // A block yields nine candidates from (x-1, y-1) to (x+1, y+1); otherwise three on column x.
    // Example: (4, 7) as a column gives (4, 6), (4, 7) and (4, 8).
    if (block) {
        for (std::int32_t i = -1; i <= 1; ++i)
            for (std::int32_t j = -1; j <= 1; ++j)
                candidates.emplace_back(event->x + i, event->y + j);
    } else {
        for (std::int32_t j = -1; j <= 1; ++j)
            candidates.emplace_back(event->x, event->y + j);
    }

    // A block always uses the kind-1 texture; other kinds index the table directly, so kind must
    // be a valid index into it.
    const std::string texture(TerrainTextureTable[block ? kBlockKind : event->kind]);
    for (const auto& [column, row] : candidates) {
        // Indices past the board do not survive the trip to the world and back.
        const KMFLOAT2 centre = board.TileToWorld(column, row);
        const TileIndex tile = board.WorldToTile(centre.x, centre.y);
        // A negative index from the round trip marks a tile outside the board.
        if (tile.first < 0 || tile.second < 0)
            continue;
        const BoardNode* node = board.FindTile(tile.first, tile.second);
        // No preview goes on a tile without a node, on an unpassable tile, or on a tile of terrain
        // type 6.
        if (!node || node->TerrainType == ToByte(TerrainType::Unpassable) || node->TerrainType == 6)
            continue;
        // Column previews skip any tile held by a unit of either side; block previews ignore
        // occupancy.
        if (!block && node->FractionType != ToByte(FractionType::NoFraction))
            continue;

        // The sprite is placed from the round-tripped tile, not from the raw candidate.
        const KMFLOAT2 at = board.TileToWorld(tile.first, tile.second);
        const Renderer renderer(texture, 0.5f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader,
                                "Sprite", Renderer::Triangles, true);
        Entity preview = InvalidEntity;
        // A block sprite is 1.5 tiles wide and 2 tall and sits 0.001 nearer than its row's depth;
        // it is animated and has no GridData. A column sprite is one tile in size and carries the
        // tile in GridData.
        if (block) {
            preview = entityManager->CreateEntity(
                Transform({at.x, at.y, DepthOfRow(tile.second) - 0.001f}, {0.0f, 0.0f, 0.0f},
                          {tileSize.x * 1.5f, tileSize.y * 2.0f, 1.0f}),
                WorldTransform(), LocalToWorld(), renderer, CreateFireGroundLoopAnimation());
        } else {
            const GridData grid(tile.first, tile.second, 0.0f, 0.0f);
            preview = entityManager->CreateEntity(
                Transform({at.x, at.y, DepthOfRow(tile.second)}, {0.0f, 0.0f, 0.0f},
                          {tileSize.x, tileSize.y, 1.0f}),
                WorldTransform(), LocalToWorld(), renderer, grid);
        }
        // Only valid entities are recorded, so a clear never tries to remove InvalidEntity.
        if (preview != InvalidEntity)
            previewEntities.push_back(preview);
    }
}
