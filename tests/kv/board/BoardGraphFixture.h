// Graphs built straight from tile records, for the graph and path tests.
#pragma once

#include "BoardScenes.h"

#include "kv/board/BoardGraph.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace boardtest {

struct BoardSpec {
    std::int32_t width = 5;
    std::int32_t height = 4;
    std::int32_t tileWidth = 100;
    std::int32_t tileHeight = 100;
    float centreX = 0.0f;
    float centreY = 0.0f;
    std::set<std::pair<std::int32_t, std::int32_t>> blocked; // unpassable tiles
};

// One free record per cell, column by column, except the blocked ones.
inline std::vector<KV::COMPONENT::GridTile> TilesOf(const BoardSpec& spec) {
    std::vector<KV::COMPONENT::GridTile> tiles;
    for (std::int32_t column = 0; column < spec.width; ++column)
        for (std::int32_t row = 0; row < spec.height; ++row) {
            KV::COMPONENT::GridTile tile = FreeTile(column, row);
            if (spec.blocked.count({column, row}))
                tile.PathfindingType = 1;
            tiles.push_back(tile);
        }
    return tiles;
}

inline KV::COMPONENT::PathfindingBoard BoardOf(const BoardSpec& spec) {
    return KV::COMPONENT::PathfindingBoard(spec.width, spec.height, spec.tileWidth, spec.tileHeight);
}

inline void Build(KV::BoardGraph& graph, const BoardSpec& spec) {
    graph.Build(BoardOf(spec), spec.centreX, spec.centreY, TilesOf(spec));
}

} // namespace boardtest
