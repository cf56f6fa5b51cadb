// Units for tests of the board and of the levels: the component types a unit
// carries, a board made of entities (built by the PathfindingSystem on its
// next update), a camera, and player or enemy units with every component a
// unit on the board has: the kind's clips and Idle texture, physics layer 2,
// AABB, Metrics and PhyNonStaticObj.
//
//     unittest::RegisterUnitComponents(store);
//     unittest::AddBoardEntities(store, {.width = 10, .height = 5});
//     unittest::AddCamera(store);
//     const Entity warrior = unittest::AddPlayerUnit(store, board, KV::ClassType::Warrior, 2, 1);
//
// Units need a current GL context (their Renderer compiles its shaders).
#pragma once

#include "BoardScenes.h"

#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/BoardGraph.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/Movement.h"
#include "kv/board/Stats.h"
#include "kv/board/TempGridData.h"
#include "kv/board/TerrainData.h"
#include "kv/ecs/EntityManager.h"
#include "kv/physics/AABB.h"
#include "kv/physics/ConstForce.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/physics/PhysicsTags.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/AssetTables.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/sprite/UnitAnimations.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <cstdint>
#include <string>

namespace unittest {

// Every type a unit or a terrain tile is made of, for a world that lacks the
// systems that register them.
inline void RegisterUnitComponents(KV::EntityManager& store) {
    using namespace KV::COMPONENT;
    store.RegisterComponent<Transform>();
    store.RegisterComponent<WorldTransform>();
    store.RegisterComponent<LocalToWorld>();
    store.RegisterComponent<Renderer>();
    store.RegisterComponent<SpriteSheetAnimation>();
    store.RegisterComponent<PhyObjProperties>();
    store.RegisterComponent<KV::TAG::PhyNonStaticObj>();
    store.RegisterComponent<Metrics>();
    store.RegisterComponent<AABB>();
    store.RegisterComponent<ConstForce>();
    store.RegisterComponent<KV::COMPONENT::Camera>();
    store.RegisterComponent<CharacterData>();
    store.RegisterComponent<TerrainData>();
    store.RegisterComponent<GridData>();
    store.RegisterComponent<TempGridData>(KV::ComponentForm::NotSaved);
    store.RegisterComponent<AIData>();
    store.RegisterComponent<Stats>();
    store.RegisterComponent<Movement>();
    store.RegisterComponent<ActionList>();
    store.RegisterComponent<KV::COMPONENT::PathfindingBoard>();
    store.RegisterComponent<KV::COMPONENT::GridTile>();
}

// The board entity and one free tile per cell, as a level holds them.
inline void AddBoardEntities(KV::EntityManager& store, const boardtest::BoardSceneOptions& options = {}) {
    using namespace KV::COMPONENT;
    store.CreateEntity(Transform({options.centreX, options.centreY, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}),
                       PathfindingBoard(options.width, options.height, options.tileWidth, options.tileHeight,
                                        options.isBoardSetUp));
    for (std::int32_t column = 0; column < options.width; ++column)
        for (std::int32_t row = 0; row < options.height; ++row)
            store.CreateEntity(Transform(), boardtest::FreeTile(column, row));
}

// An orthographic camera of 1920 x 1080 world units at the origin.
inline KV::Entity AddCamera(KV::EntityManager& store) {
    using namespace KV::COMPONENT;
    return store.CreateEntity(
        Transform({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(), LocalToWorld(),
        KV::COMPONENT::Camera({1.0f, 0.0f, 0.0f}, KV::COMPONENT::Camera::Orthographic, false, 0,
                              {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f, 1.0f, 90.0f, 1920.0f, 1080.0f));
}

struct UnitOptions {
    float health = 100.0f;
    float speed = 1.0f;
    KV::COMPONENT::ActionList actions{}; // ten empty entries
    bool inAction = false;               // false: free to choose at once
};

// A unit of the side and class on the tile (its centre + 90 in y), with its
// kind's clips on a sheet of its own, its Idle texture, layer 2, AABB, Metrics
// and PhyNonStaticObj. The tile is marked as held by the unit's side.
inline KV::Entity AddUnit(KV::EntityManager& store, KV::BoardGraph& board, std::uint8_t fraction,
                          std::uint8_t classType, std::int32_t column, std::int32_t row,
                          const UnitOptions& options = {}) {
    using namespace KV::COMPONENT;
    const bool player = fraction == KV::ToByte(KV::FractionType::Player);
    KV::SpriteClipLibrary& library = KV::SpriteClipLibrary::Instance();
    SpriteSheetAnimation animation;
    animation.spriteSheetId = library.CreateSheet();
    const auto clips = player ? (classType == 2 ? KV::BuildPlayerCrossbowManAnimations()
                                                : KV::BuildPlayerWarriorAnimations())
                              : (classType == 1   ? KV::BuildEnemyHealerAnimations()
                                 : classType == 2 ? KV::BuildEnemyCrossbowManAnimations()
                                 : classType == 3 ? KV::BuildEnemyCavalryAnimations()
                                 : classType == 4 ? KV::BuildBossAnimations()
                                                  : KV::BuildEnemyWarriorAnimations());
    for (const KV::SpriteClip& clip : clips)
        library.AddClip(animation.spriteSheetId, clip);
    animation.SetCurrentClip(player ? "IDLE RIGHT" : "IDLE LEFT");

    CharacterData character(classType);
    character.FractionType = fraction;
    character.Direction = KV::ToByte(player ? KV::Direction::Right : KV::Direction::Left);
    AIData ai(0.5f);
    if (!options.inAction) {
        ai.IsInAction = false;
        ai.TotalTimer = 0.0f;
        ai.CurrAction = KV::ToByte(KV::ActionType::Invalid);
    }
    Stats stats(options.health, 20.0f, 0.0f, 10.0f, 1, 0.25f);
    Movement movement(8, 8);
    movement.Speed = options.speed;
    movement.Base_speed = options.speed;

    const KV::KMFLOAT2 centre = board.TileToWorld(column, row);
    board.SetOccupant(column, row, fraction, 1);
    const std::string texture(KV::CharacterTexturePaths[fraction][{classType, KV::ToByte(KV::ActionType::Idle)}]);
    return store.CreateEntity(
        Transform({centre.x, centre.y + 90.0f, -0.6f}, {0.0f, 0.0f, 0.0f}, {300.0f, 300.0f, 1.0f}),
        WorldTransform(), LocalToWorld(), Renderer(texture), animation, KV::TAG::PhyNonStaticObj(),
        PhyObjProperties(1.0f, 0.9f, 2, false), Metrics(), AABB(50.0f, 90.0f, {0.0f, -20.0f, 0.0f}), character,
        GridData(column, row, 0.0f, 90.0f), ai, stats, movement, options.actions);
}

inline KV::Entity AddPlayerUnit(KV::EntityManager& store, KV::BoardGraph& board, KV::ClassType classType,
                                std::int32_t column, std::int32_t row, const UnitOptions& options = {}) {
    return AddUnit(store, board, KV::ToByte(KV::FractionType::Player), KV::ToByte(classType), column, row, options);
}

inline KV::Entity AddEnemyUnit(KV::EntityManager& store, KV::BoardGraph& board, KV::ClassType classType,
                               std::int32_t column, std::int32_t row, const UnitOptions& options = {}) {
    return AddUnit(store, board, KV::ToByte(KV::FractionType::Enemy), KV::ToByte(classType), column, row, options);
}

} // namespace unittest
