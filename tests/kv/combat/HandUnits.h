// Unit arrays written by hand over a free board, for the tests that call the
// combat helpers and actions without a world. A test builds the board, pushes
// one record per unit into each vector (and marks the unit's tile occupied),
// then points the arrays at the vectors:
//
//     HandUnits units;
//     units.BuildFreeBoard(10, 5);
//     units.Add(side, x, y);   // its character, grid, AI and stats records
//     units.Wire();
#pragma once

#include "kv/board/BoardScenes.h"

#include "kv/board/AIData.h"
#include "kv/board/BoardGraph.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/PathfindingBoard.h"
#include "kv/board/Stats.h"
#include "kv/board/UnitArrays.h"
#include "kv/ecs/EntityQuery.h"

#include <cstdint>
#include <vector>

namespace combattest {

struct HandUnits {
    // Free tiles of 100 x 100, the board's corner at the origin.
    void BuildFreeBoard(std::int32_t width, std::int32_t height) {
        std::vector<KV::COMPONENT::GridTile> tiles;
        for (std::int32_t x = 0; x < width; ++x)
            for (std::int32_t y = 0; y < height; ++y)
                tiles.push_back(boardtest::FreeTile(x, y));
        board.Build(KV::COMPONENT::PathfindingBoard(width, height, 100, 100, true), 0.0f, 0.0f, tiles);
    }

    // A unit of the side on tile (x, y): default records but for the side and
    // the tile; the caller adjusts the last records. Its tile is marked occupied.
    void Add(std::uint8_t side, std::int32_t x, std::int32_t y) {
        query.entities.push_back(KV::Entity{static_cast<std::uint32_t>(query.entities.size() + 1), 0});
        KV::COMPONENT::CharacterData character;
        character.FractionType = side;
        characters.push_back(character);
        grids.push_back(KV::COMPONENT::GridData(x, y, 0, 0));
        ais.push_back(KV::COMPONENT::AIData{});
        stats.push_back(KV::COMPONENT::Stats{});
        board.SetOccupant(x, y, side, 1);
    }

    // Points the arrays at the character, grid, AI and stats records.
    void Wire() {
        arrays.query = &query;
        arrays.characterData = &characters;
        arrays.gridData = &grids;
        arrays.aiData = &ais;
        arrays.stats = &stats;
    }

    KV::BoardGraph board;
    KV::EntityQuery query;
    std::vector<KV::COMPONENT::CharacterData> characters;
    std::vector<KV::COMPONENT::GridData> grids;
    std::vector<KV::COMPONENT::AIData> ais;
    std::vector<KV::COMPONENT::Stats> stats;
    KV::UnitArrays arrays;
};

} // namespace combattest
