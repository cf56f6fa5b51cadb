// Board scenes for tests: written through the entity store's scene writer, so
// the files carry the type names and keys the build itself writes.
//
//     boardtest::WriteBoardScene(path);               // 30 x 8 tiles of 100 x 100
//     boardtest::WriteBoardScene(path, {.width = 5});  // other sizes
//     boardtest::WriteBoardScene(path, {}, [](KV::EntityManager& store) {
//         store.RegisterComponent<Extra>();            // more entities, written alike
//         store.CreateEntity(Extra{});
//     });
#pragma once

#include "kv/board/GridTile.h"
#include "kv/board/PathfindingBoard.h"
#include "kv/board/UnitTypes.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/Json.h"
#include "kv/transform/Transform.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace boardtest {

struct BoardSceneOptions {
    std::int32_t width = 30; // tiles
    std::int32_t height = 8;
    std::int32_t tileWidth = 100; // world units
    std::int32_t tileHeight = 100;
    float centreX = 0.0f; // the board entity's Transform position
    float centreY = 0.0f;
    bool isBoardSetUp = false;
};

// A free tile record: passable, nobody on it, empty terrain, weight 1.
inline KV::COMPONENT::GridTile FreeTile(std::int32_t column, std::int32_t row) {
    KV::COMPONENT::GridTile tile;
    tile.X = column;
    tile.Y = row;
    tile.Clearance = 1;
    tile.GridWeight = 1;
    tile.PathfindingType = KV::ToByte(KV::PathfindingType::Passable);
    tile.FractionType = KV::ToByte(KV::FractionType::NoFraction);
    tile.TerrainType = KV::ToByte(KV::TerrainType::Empty);
    tile.SpecialType = KV::ToByte(KV::SpecialType::None);
    return tile;
}

// The board entity (PathfindingBoard and Transform) and one tile entity per
// cell (GridTile and Transform at the tile's centre), column by column, then
// whatever `extra` adds; written to `path` as a scene file.
inline void WriteBoardScene(const std::filesystem::path& path, const BoardSceneOptions& options = {},
                            const std::function<void(KV::EntityManager&)>& extra = {}) {
    using namespace KV::COMPONENT;
    KV::EventManager events;
    KV::EntityManager store(&events, 1u << 16);
    store.Initialize(nullptr, 4096);
    store.RegisterComponent<Transform>();
    store.RegisterComponent<PathfindingBoard>();
    store.RegisterComponent<GridTile>();

    store.CreateEntity(Transform({options.centreX, options.centreY, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}),
                       PathfindingBoard(options.width, options.height, options.tileWidth, options.tileHeight,
                                        options.isBoardSetUp));
    const float left = options.centreX - static_cast<float>(options.width * options.tileWidth) * 0.5f;
    const float bottom = options.centreY - static_cast<float>(options.height * options.tileHeight) * 0.5f;
    for (std::int32_t column = 0; column < options.width; ++column) {
        for (std::int32_t row = 0; row < options.height; ++row) {
            const float x = left + (static_cast<float>(column) + 0.5f) * static_cast<float>(options.tileWidth);
            const float y = bottom + (static_cast<float>(row) + 0.5f) * static_cast<float>(options.tileHeight);
            store.CreateEntity(Transform({x, y, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}),
                               FreeTile(column, row));
        }
    }
    if (extra)
        extra(store);

    std::ofstream file(path, std::ios::binary);
    KV::JsonOutputStream stream(file);
    KV::PrettyWriter writer(stream);
    writer.SetIndent(' ', 4);
    store.Serialize(writer);
}

// A 2 x 2 board written by hand, every object's keys in another order than
// the writer's: the board of 50 x 50 tiles centred at the origin, its tile
// (1, 1) blocked by an enemy, the others free.
inline constexpr const char* kReorderedBoardScene = R"({
    "Archetypes": [
        {
            "Component Data": [
                {"Data": [{"isBoardSetUp": false, "TileHeight": 50, "TileWidth": 50,
                           "NumOfTilesHeight": 2, "NumOfTilesWidth": 2}],
                 "Type": "struct KV::COMPONENT::PathfindingBoard"},
                {"Data": [{"scale": [1, 1, 1], "rotation": [0, 0, 0], "position": [0, 0, 0]}],
                 "Type": "struct KV::COMPONENT::Transform"}
            ],
            "EntityCount": 1,
            "Archetype Signature": ["struct KV::COMPONENT::PathfindingBoard", "struct KV::COMPONENT::Transform"]
        },
        {
            "EntityCount": 4,
            "Archetype Signature": ["struct KV::COMPONENT::GridTile"],
            "Component Data": [
                {"Type": "struct KV::COMPONENT::GridTile", "Data": [
                    {"GridWeight": 1, "Clearance": 1, "SpecialType": 1, "TerrainType": 1, "FractionType": 2,
                     "PathfindingType": 0, "Y": 0, "X": 0},
                    {"Y": 1, "GridWeight": 1, "X": 0, "Clearance": 1, "SpecialType": 1, "TerrainType": 1,
                     "FractionType": 2, "PathfindingType": 0},
                    {"SpecialType": 0, "X": 1, "FractionType": 2, "Y": 0, "Clearance": 1, "TerrainType": 1,
                     "GridWeight": 3, "PathfindingType": 0},
                    {"TerrainType": 1, "FractionType": 1, "PathfindingType": 1, "Clearance": 1, "GridWeight": 1,
                     "SpecialType": 1, "Y": 1, "X": 1}
                ]}
            ]
        }
    ],
    "SharedComponent": [],
    "Entities Alive": 5,
    "Background Music": "NULL"
})";

} // namespace boardtest
