/*
 * Each update sets the visibility and texture of every tile renderer from the settings of the
 * first GridTileDrawer entity. The tile query returns tiles and renderers in matching order, so
 * index i of both vectors is one entity. The edited renderers are then written back with
 * SetComponents.
 */
#include "kv/board/GridTileDrawerSystem.h"

#include "kv/board/GridTile.h"
#include "kv/board/GridTileDrawer.h"
#include "kv/board/UnitTypes.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/render/Renderer.h"

#include <vector>

namespace KV {

using namespace COMPONENT;

namespace {

void Show(Renderer& renderer, bool visible, const char* texture) {
    renderer.enabled = visible;
    renderer.SetTexture(texture);
}

// Later rules override earlier ones; a tile that matches none keeps its sprite.
void ApplyRules(const GridTileDrawer& d, const GridTile& tile, Renderer& renderer) {
    if (tile.PathfindingType == ToByte(PathfindingType::Passable))
        Show(renderer, d.drawPassibleTiles, d.passibleTile);
    if (tile.TerrainType == ToByte(TerrainType::Unpassable))
        Show(renderer, d.drawUnpassibleTiles, d.unpassibleTile);
    // A Passable tile holding an enemy unit first gets passibleTile, then this rule replaces it
    // with enemyTile, and drawCharacterTiles decides whether it shows; any fraction other than
    // Player is drawn as an enemy.
    if (tile.FractionType != ToByte(FractionType::NoFraction))
        Show(renderer, d.drawCharacterTiles,
             tile.FractionType == ToByte(FractionType::Player) ? d.friendTile : d.enemyTile);
}

} // namespace

void GridTileDrawerSystem::OnCreate(std::uint32_t) {
    entityManager->RegisterComponent<GridTileDrawer>();

    // In the order of the Query enumeration.
    queries.push_back(EntityQuery{With<GridTile>(), With<Renderer>()});
    queries.push_back(EntityQuery{With<GridTileDrawer>()});

    group = 3;
}

void GridTileDrawerSystem::OnUpdate() {
    EntityQuery& tileQuery = queries[Tiles];
    EntityQuery& drawerQuery = queries[Drawers];
    // Without tiles or a drawer there is nothing to apply, and front() below would have no
    // element.
    if (tileQuery.GetEntities().empty() || drawerQuery.GetEntities().empty())
        return;

    const std::vector<GridTile> tiles = tileQuery.GetComponents<GridTile>();
    std::vector<Renderer> renderers = tileQuery.GetComponents<Renderer>();
    // Only the first drawer is used when several entities hold one.
    const GridTileDrawer drawer = drawerQuery.GetComponents<GridTileDrawer>().front();

    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (drawer.drawAllTiles)
            ApplyRules(drawer, tiles[i], renderers[i]);
        else
            Show(renderers[i], false, "");
    }
    // renderers is a local vector, so the changes reach the entities only through this call.
    tileQuery.SetComponents(renderers);
}

} // namespace KV
