/*
 * Ages temporary terrain, deals its periodic damage, and hands a tile back to the board when its
 * terrain expires. Each update copies the components of two queries, one for terrain and one for
 * units. On a damage tick, each damaging terrain publishes InflictDamage to units of the harmed
 * side on its tile. Terrain whose age reaches its lifetime is removed, and its tile's terrain and
 * occupant are worked out again. Other terrain gets its sprite alpha adjusted and its new age
 * written through commands. All terrain shares damageClock, so every damaging tile hits on the
 * same tick.
 */
#include "game/level/TerrainSystem.h"

#include "kv/board/AIData.h"
#include "kv/board/BoardGraph.h"
#include "kv/board/BoardNode.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/TempGridData.h"
#include "kv/board/TerrainData.h"
#include "kv/board/UnitTypes.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/render/Renderer.h"

#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

void TerrainSystem::OnCreate(std::uint32_t)
{
    // Pushed in this order to match the TerrainQuery and UnitQuery indices that OnUpdate uses.
    queries.push_back(EntityQuery{With<TerrainData>(), With<TempGridData>(), With<GridData>()});
    queries.push_back(EntityQuery{With<CharacterData>(), With<GridData>()});
}

void TerrainSystem::OnUpdate()
{
    const float dt = static_cast<float>(GetDeltaTime());
    damageClock += static_cast<double>(dt);
    // The clock is set back to 0 at the end rather than reduced by the interval, so time beyond
    // the interval is dropped.
    const bool tick = damageClock >= kTickInterval;

    EntityQuery& terrainQuery = queries[TerrainQuery];
    EntityQuery& unitQuery = queries[UnitQuery];
    // Copies are taken once, and every check in this frame, including other terrain's ages, reads
    // these copies.
    const std::vector<Entity> terrain = terrainQuery.GetEntities();
    const std::vector<TerrainData> terrainData = terrainQuery.GetComponents<TerrainData>();
    const std::vector<TempGridData> ages = terrainQuery.GetComponents<TempGridData>();
    const std::vector<GridData> terrainTiles = terrainQuery.GetComponents<GridData>();
    const std::vector<Entity> units = unitQuery.GetEntities();
    const std::vector<CharacterData> characters = unitQuery.GetComponents<CharacterData>();
    const std::vector<GridData> unitTiles = unitQuery.GetComponents<GridData>();

    BoardSystem* boardSystem = world != nullptr ? world->GetSystem<BoardSystem>() : nullptr;

    for (std::size_t i = 0; i < terrain.size(); ++i) {
        const std::int32_t x = terrainTiles[i].XPos;
        const std::int32_t y = terrainTiles[i].YPos;

        if (tick) {
            // A value of -1 means no damage. Damaging terrain hurts enemies and DamagingAllies
            // terrain hurts player units, 1 point per tick for each such terrain on the unit's
            // tile.
            std::int32_t victims = -1;
            if (terrainData[i].TerrainType == ToByte(TerrainType::Damaging))
                victims = ToByte(FractionType::Enemy);
            else if (terrainData[i].TerrainType == ToByte(TerrainType::DamagingAllies))
                victims = ToByte(FractionType::Player);
            if (victims >= 0 && eventManager != nullptr)
                for (std::size_t u = 0; u < units.size(); ++u)
                    if (unitTiles[u].XPos == x && unitTiles[u].YPos == y && characters[u].FractionType == victims)
                        eventManager->Publish(EventManager::New<EVENT::InflictDamage>(units[u], 1));
        }

        const float elapsed = ages[i].ElapsedTime + dt;
        if (elapsed >= ages[i].LifeTime) {
            // Removal is immediate, while age and alpha updates go through commands.
            entityManager->RemoveEntity(terrain[i]);
            if (boardSystem != nullptr) {
                BoardGraph& board = boardSystem->GetBoard();
                // Terrain raised over other terrain (flames on a standing
                // wall) leaves the tile to the terrain that outlives it; a
                // wall among them keeps the tile blocked.
                const TerrainData* holder = nullptr;
                // Only terrain on the same tile that survives this frame counts, by the same
                // elapsed test. The first one found holds the tile unless a TempUnpassable one
                // appears, which takes over. Example: if flames and a wall both remain, the wall
                // holds it.
                for (std::size_t j = 0; j < terrain.size(); ++j) {
                    if (j == i || terrainTiles[j].XPos != x || terrainTiles[j].YPos != y ||
                        ages[j].ElapsedTime + dt >= ages[j].LifeTime)
                        continue;
                    if (holder == nullptr || terrainData[j].TerrainType == ToByte(TerrainType::TempUnpassable))
                        holder = &terrainData[j];
                }
                if (holder != nullptr) {
                    const BoardNode* node = board.FindTile(x, y);
                    // The node's grid weight is kept, or 1 if the tile has no node.
                    board.SetTerrain(x, y, holder->TerrainType, node != nullptr ? node->GridWeight : 1, 1);
                } else {
                    board.SetTerrain(x, y, ToByte(TerrainType::Empty), 1, 1);
                }
                // Burning ground covers units: a living unit on the tile
                // still holds it.
                for (std::size_t u = 0; u < units.size(); ++u) {
                    if (unitTiles[u].XPos != x || unitTiles[u].YPos != y)
                        continue;
                    if (entityManager->HasComponent<AIData>(units[u]) &&
                        entityManager->GetComponent<AIData>(units[u]).IsDead)
                        continue;
                    board.SetOccupant(x, y, characters[u].FractionType, 1);
                    break;
                }
            }
            // Removed terrain skips the alpha and age updates below.
            continue;
        }

        if (entityManager->HasComponent<Renderer>(terrain[i])) {
            const Renderer stored = entityManager->GetComponent<Renderer>(terrain[i]);
            // Between kOpaqueAt and 0.45 s of age the sprite is made fully opaque.
            if (elapsed >= kOpaqueAt && elapsed < 0.45f) {
                Renderer opaque = stored;
                opaque.SetAlpha(1.0f);
                commands.SetComponent(terrain[i], opaque);
            }
            // In the last kFadeTime of its life, alpha falls by 2 per second. Example: at 1/60 s
            // per frame it drops by about 0.033 each frame, from 1 to 0 in 0.5 s.
            if (elapsed >= ages[i].LifeTime - kFadeTime) {
                Renderer fading = stored;
                fading.SetAlpha(stored.alpha - 2.0f * dt);
                commands.SetComponent(terrain[i], fading);
            }
        }
        // The new age is written back through commands.
        TempGridData age = ages[i];
        age.ElapsedTime = elapsed;
        commands.SetComponent(terrain[i], age);
    }

    // Every damaging terrain has fired on this tick, so the shared clock restarts.
    if (tick)
        damageClock = 0.0;
}
