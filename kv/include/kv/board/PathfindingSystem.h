// Owns the board graph and keeps it in step with the level's tile entities:
// builds it when a board comes into the world, rebuilds it when the board
// record asks for it, recomputes clearance after other systems changed tiles
// and mirrors every node's state back into the tile records. Runs no path
// search itself; the board system hands the graph to everyone else.
#pragma once

#include "kv/board/BoardGraph.h"
#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

namespace KV {

namespace EVENT {
struct EntityClearEvent;
} // namespace EVENT

class PathfindingSystem : public ComponentSystem {
public:
    PathfindingSystem() = default;
    ~PathfindingSystem() override = default;

    // Registers PathfindingBoard and GridTile, builds the board and tile
    // queries and empties the graph whenever the world is cleared.
    void OnCreate(std::uint32_t capacity) override;
    // With exactly one board entity (PathfindingBoard and Transform) and at
    // least one tile: builds the graph when the board is not set up yet (then
    // marks it set up) or the graph is empty; otherwise, when a tile changed,
    // recomputes clearance and copies the nodes into the tile records. Every
    // board and tile record is written back. Anything else empties the graph.
    void OnUpdate() override;

    // The graph lives as long as the system, at the same address.
    BoardGraph& GetBoardGraph() { return graph; }
    const BoardGraph& GetBoardGraph() const { return graph; }

private:
    enum Query : std::size_t { Board, Tiles };

    // A scene change must never find the previous level's graph.
    void OnEntityClear(EVENT::EntityClearEvent* event);

    BoardGraph graph;
};

} // namespace KV
