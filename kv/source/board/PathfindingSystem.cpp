/*
 * Keeps a pathfinding graph in step with the single board entity and the grid tiles. Each update
 * builds the graph when the board is new or the graph is empty. Otherwise, when the graph is
 * dirty, it refreshes clearance and copies the graph back to the tiles. An entity clear event, or
 * an update without exactly one board or without tiles, empties the graph, so the next valid
 * update builds it again.
 */
#include "kv/board/PathfindingSystem.h"

#include "kv/board/GridTile.h"
#include "kv/board/PathfindingBoard.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityEvents.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/transform/Transform.h"

#include <vector>

namespace KV {

using namespace COMPONENT;

void PathfindingSystem::OnCreate(std::uint32_t) {
    entityManager->RegisterComponent<PathfindingBoard>();
    entityManager->RegisterComponent<GridTile>();

    // In the order of the Query enumeration.
    queries.push_back(EntityQuery{With<Transform>(), With<PathfindingBoard>()});
    queries.push_back(EntityQuery{With<GridTile>()});

    if (eventManager != nullptr)
        eventManager->Subscribe(this, &PathfindingSystem::OnEntityClear);
}

void PathfindingSystem::OnEntityClear(EVENT::EntityClearEvent*) { graph.Clear(); }

void PathfindingSystem::OnUpdate() {
    EntityQuery& boards = queries[Board];
    EntityQuery& tileQuery = queries[Tiles];
    // Two boards or none leave no single centre or size to build from, so the graph is emptied
    // instead.
    if (boards.GetEntities().size() != 1 || tileQuery.GetEntities().empty()) {
        graph.Clear();
        return;
    }

    std::vector<PathfindingBoard> board = boards.GetComponents<PathfindingBoard>();
    const std::vector<Transform> transform = boards.GetComponents<Transform>();
    std::vector<GridTile> tiles = tileQuery.GetComponents<GridTile>();
    PathfindingBoard& b = board.front();
    const KMFLOAT3& centre = transform.front().position;

    // A board not yet set up is built from a cleared graph and then marked, so later updates take
    // the other branches.
    if (!b.isBoardSetUp) {
        graph.Clear();
        graph.Build(b, centre.x, centre.y, tiles);
        b.isBoardSetUp = true;
    } else if (!graph.IsBuilt()) {
        graph.Build(b, centre.x, centre.y, tiles);
    } else if (graph.IsDirty()) {
        graph.RefreshClearance();
        // Refused while records and nodes are not one to one; the flag then
        // stays up and the next update tries again.
        if (graph.CopyToTiles(tiles))
            graph.ClearDirty();
    }

    // Both vectors are local copies; writing them back stores the isBoardSetUp flag and whatever
    // CopyToTiles changed.
    boards.SetComponents(board);
    tileQuery.SetComponents(tiles);
}

} // namespace KV
