/*
 * Turns spawner tiles into enemy units as waves advance. OnCreate registers SpawnerComponent and
 * one query over spawner tiles. LaunchWave raises waveNumber. Each OnUpdate fires the spawners of
 * the current wave whose delay the shared spawnTimer has passed, builds each unit from a fixed
 * EnemyTemplate through Spawn, and removes the SpawnerComponent so that the tile fires once.
 * SceneEvent and GameScene both reset the level counters, but only GameScene marks a level as
 * being played and warms its textures. announcedWave stops OnAllSpawn from repeating for one wave,
 * and endWaveSent stops EndWave from repeating until the next reset.
 */
#include "game/level/SpawnerSystem.h"

#include "game/events/GameScene.h"
#include "game/events/SceneEvent.h"
#include "game/level/BossTag.h"
#include "game/level/EndWave.h"
#include "game/level/LaunchWave.h"
#include "game/level/LevelTextureWarmup.h"
#include "game/level/OnAllSpawn.h"
#include "game/level/SpawnerComponent.h"

#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/ActionPresets.h"
#include "kv/board/BoardGraph.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/GridTile.h"
#include "kv/board/Movement.h"
#include "kv/board/Stats.h"
#include "kv/board/UnitTypes.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/physics/AABB.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/physics/PhysicsTags.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/AssetTables.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/sprite/UnitAnimations.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <iostream>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr std::uint8_t kEnemy = ToByte(FractionType::Enemy);

// This is the boss's action list: only the first entry is set, a BattleStart action against the
// closest target, and the rest keep their value-initialised defaults.
ActionList BattleStartList()
{
    std::array<ActionListEntry, ActionList::kSize> entries{};
    entries[0] = ActionListEntry(ToByte(ActionType::BattleStart), ToByte(TargetFilter::Closest), true, false, 0.0f);
    return ActionList(entries, 0.0f);
}

// One enemy class as the spawner makes it.
struct EnemyTemplate {
    // The constants below fill these fields by position, so reordering or inserting a field shifts
    // every value after it.
    std::uint8_t classType;
    // Called on every spawn to build fresh clips for that unit's own sprite sheet.
    std::vector<SpriteClip> (*clips)();
    std::uint8_t action;    // the action (and its texture) the unit starts in
    std::uint8_t animation; // the clip it starts with, facing left
    float scale;
    // Lifts the sprite above the tile position and is also stored in the unit's GridData.
    float yOffset;
    // Half height of the collision box and its vertical offset; the half width is always 50.
    float halfHeight;
    float boxOffsetY;
    float health;
    float phyAtt;
    float magAtt;
    std::int32_t range;
    float movementSpeed, attackSpeed, baseSpeed, speed;
    float mass, restitution;
    // Called on every spawn to build the unit's action list.
    ActionList (*actions)();
    const char* bossName; // null: no BossTag
};

// Read in field order, for example for the warrior: scale 300, y offset 90, box half height 90 at
// offset -20, health 100, physical attack 18, range 1, movement speed 1, mass 1, restitution 0.9.
const EnemyTemplate kWarrior{ToByte(ClassType::Warrior), &BuildEnemyWarriorAnimations, ToByte(ActionType::Idle),
                             AnimationState::Idle, 300.0f, 90.0f, 90.0f, -20.0f, 100.0f, 18.0f, 0.0f, 1,
                             1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.9f, &EnemyWarriorPreset, nullptr};
// The healer has a boss name, so it also gets a BossTag.
const EnemyTemplate kHealer{ToByte(ClassType::Healer), &BuildEnemyHealerAnimations, ToByte(ActionType::Idle),
                            AnimationState::Idle, 300.0f, 90.0f, 100.0f, 0.0f, 400.0f, 0.0f, 20.0f, 12,
                            1.0f, 2.0f, 1.0f, 1.0f, 200.0f, 0.1f, &IdlePreset, "Deviriz"};
const EnemyTemplate kCrossbowMan{ToByte(ClassType::CrossbowMan), &BuildEnemyCrossbowManAnimations,
                                 ToByte(ActionType::Idle), AnimationState::Idle, 350.0f, 90.0f, 90.0f, -20.0f,
                                 80.0f, 20.0f, 0.0f, 5, 1.0f, 2.0f, 1.0f, 1.0f, 200.0f, 0.1f,
                                 &EnemyCrossbowManPreset, nullptr};
const EnemyTemplate kCavalry{ToByte(ClassType::Cavalry), &BuildEnemyCavalryAnimations, ToByte(ActionType::Idle),
                             AnimationState::Idle, 400.0f, 120.0f, 130.0f, -20.0f, 110.0f, 25.0f, 0.0f, 1,
                             0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 0.9f, &EnemyCavalryPreset, nullptr};
// Only this template starts in the BattleStart action and clip. Its class is Impaler, so its
// texture comes from the Impaler entries of the enemy table.
const EnemyTemplate kBoss{ToByte(ClassType::Impaler), &BuildBossAnimations, ToByte(ActionType::BattleStart),
                          AnimationState::BattleStart, 530.0f, 185.0f, 130.0f, -50.0f, 1000.0f, 25.0f, 0.0f, 1,
                          0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 0.9f, &BattleStartList, "Drask the Impaler"};

Entity Spawn(EntityManager& entities, WorldCore* world, const EnemyTemplate& kind, float x, float y,
             std::int32_t column, std::int32_t row)
{
    // Off the board the graph stays as it is and the unit is still made.
    if (BoardSystem* boardSystem = world != nullptr ? world->GetSystem<BoardSystem>() : nullptr)
        boardSystem->GetBoard().SetOccupant(column, row, kEnemy, 1);

    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    SpriteSheetAnimation animation;
    // Each spawn creates a new sheet in the library and fills it, so units never share a sheet.
    animation.spriteSheetId = library.CreateSheet();
    for (const SpriteClip& clip : kind.clips())
        library.AddClip(animation.spriteSheetId, clip);
    animation.SetCurrentClip(AnimationStateNames[{kind.animation, ToByte(Direction::Left)}]);
    animation.currentFrame = 0;
    animation.elapsed = 0.0f;
    animation.playing = true;

    // The texture is looked up by (class, starting action) in the enemy side's table, the same
    // table LevelTextureWarmup walks.
    const std::string texture(CharacterTexturePaths[kEnemy][{kind.classType, kind.action}]);
    // Every enemy starts at depth -0.6, whatever its row.
    const Transform transform({x, y + kind.yOffset, -0.6f}, {0.0f, 0.0f, 0.0f}, {kind.scale, kind.scale, 1.0f});
    const Renderer renderer(texture, 1.0f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                            Renderer::Triangles, true);
    const AABB box(50.0f, kind.halfHeight, {0.0f, kind.boxOffsetY, 0.0f});

    AIData ai(0.5f);
    ai.CurrAction = kind.action;
    // Health, physical attack, magic attack and range come from the template; the fourth and sixth
    // arguments are the same for every class.
    Stats stats(kind.health, kind.phyAtt, kind.magAtt, 10.0f, kind.range, 0.25f);
    Movement movement;
    movement.MovementSpeed = kind.movementSpeed;
    movement.AttackSpeed = kind.attackSpeed;
    movement.Base_speed = kind.baseSpeed;
    movement.Speed = kind.speed;

    // The component lists are fixed in each call, so the boss branch repeats the call with BossTag
    // added.
    if (kind.bossName != nullptr)
        return entities.CreateEntity(transform, WorldTransform(), LocalToWorld(), renderer, animation,
                                     TAG::PhyNonStaticObj(), PhyObjProperties(kind.mass, kind.restitution, 2, false),
                                     Metrics(), box, CharacterData(kind.classType),
                                     GridData(column, row, 0.0f, kind.yOffset), ai, stats, movement, kind.actions(),
                                     BossTag(kind.bossName));
    return entities.CreateEntity(transform, WorldTransform(), LocalToWorld(), renderer, animation,
                                 TAG::PhyNonStaticObj(), PhyObjProperties(kind.mass, kind.restitution, 2, false),
                                 Metrics(), box, CharacterData(kind.classType),
                                 GridData(column, row, 0.0f, kind.yOffset), ai, stats, movement, kind.actions());
}

} // namespace

void SpawnerSystem::OnCreate(std::uint32_t)
{
    waveNumber = 0;
    // Subscriptions are skipped without an event manager, and every publish below checks for one
    // too.
    if (eventManager != nullptr) {
        eventManager->Subscribe(this, &SpawnerSystem::OnLaunchWave);
        eventManager->Subscribe(this, &SpawnerSystem::OnSceneEvent);
        eventManager->Subscribe(this, &SpawnerSystem::OnGameScene);
    }
    entityManager->RegisterComponent<SpawnerComponent>();
    // OnUpdate reads this query as queries[0].
    queries.push_back(EntityQuery{With<SpawnerComponent>(), With<GridTile>(), With<Transform>()});
}

void SpawnerSystem::OnLaunchWave(LaunchWave*)
{
    // The number from before the increment is recorded, which leaves waveNumber different from
    // announcedWave. That arms the OnAllSpawn at the end of a period. Example: at wave 0 a launch
    // sets announcedWave to 0 and waveNumber to 1.
    announcedWave = waveNumber;
    ++waveNumber;
    std::cout << "Launch Wave " << waveNumber << "\n";
}

void SpawnerSystem::ResetLevelState(bool level)
{
    waveNumber = 0;
    spawnTimer = 0.0f;
    endWaveSent = false;
    inGame = level;
}

// Any scene change turns the level state off; GameScene turns it back on.
void SpawnerSystem::OnSceneEvent(SceneEvent*) { ResetLevelState(false); }

void SpawnerSystem::OnGameScene(::EVENT::GameScene*)
{
    ResetLevelState(true);
    // Warmup runs after the reset, on the entities of the freshly loaded scene.
    LevelTextureWarmup::Load(*entityManager);
}

void SpawnerSystem::OnUpdate()
{
    EntityQuery& spawners = queries[0];
    const std::size_t n = spawners.GetEntities().size();

    // EndWave goes out once the level is being played and no spawner entity is left; the flag
    // holds it back until the next reset.
    if (inGame && n == 0 && !endWaveSent) {
        endWaveSent = true;
        if (eventManager != nullptr)
            eventManager->Publish(EventManager::New<EndWave>());
    }

    if (n > 0) {
        // Copied first: spawning creates entities, which may move the records.
        const std::vector<Entity> ids = spawners.GetEntities();
        const std::vector<SpawnerComponent> records = spawners.GetComponents<SpawnerComponent>();
        const std::vector<GridTile> tiles = spawners.GetComponents<GridTile>();
        const std::vector<Transform> transforms = spawners.GetComponents<Transform>();
        for (std::size_t i = 0; i < n; ++i) {
            const SpawnerComponent& spawner = records[i];
            // The comparison is strict, so a delay of 0 waits until the timer has moved past 0.
            // Spawners of other waves are skipped and kept.
            if (spawner.Wave != waveNumber || !(spawnTimer > spawner.SpawnDelay))
                continue;
            const float x = transforms[i].position.x;
            const float y = transforms[i].position.y;
            // The class numbers follow the list in SpawnerComponent's header.
            switch (spawner.ClassType) {
            case 0: SpawnWarrior(x, y, tiles[i].X, tiles[i].Y); break;
            case 1: SpawnHealer(x, y, tiles[i].X, tiles[i].Y); break;
            case 2: SpawnCrossbowMan(x, y, tiles[i].X, tiles[i].Y); break;
            case 3: SpawnCavalry(x, y, tiles[i].X, tiles[i].Y); break;
            case 4: SpawnBoss(x, y, tiles[i].X, tiles[i].Y); break;
            default: break; // no such class: the spawner is used up all the same
            }
            // Every spawner that reaches this line is removed, whether or not a unit was made.
            commands.RemoveComponent<SpawnerComponent>(ids[i]);
        }
    }

    // A period ends at the first update where the timer passes 6 s, but only while spawners
    // remain; once none is left, the timer keeps growing.
    if (spawnTimer > kSpawnPeriod && n > 0) {
        if (waveNumber != announcedWave) {
            announcedWave = waveNumber;
            if (eventManager != nullptr)
                eventManager->Publish(EventManager::New<OnAllSpawn>());
        }
        spawnTimer = 0.0f;
    }

    // Delta time is added after the checks, so this frame's time counts from the next update.
    spawnTimer += static_cast<float>(GetDeltaTime());
}

Entity SpawnerSystem::SpawnWarrior(float x, float y, std::int32_t column, std::int32_t row)
{
    return Spawn(*entityManager, world, kWarrior, x, y, column, row);
}

Entity SpawnerSystem::SpawnHealer(float x, float y, std::int32_t column, std::int32_t row)
{
    return Spawn(*entityManager, world, kHealer, x, y, column, row);
}

Entity SpawnerSystem::SpawnCrossbowMan(float x, float y, std::int32_t column, std::int32_t row)
{
    return Spawn(*entityManager, world, kCrossbowMan, x, y, column, row);
}

Entity SpawnerSystem::SpawnCavalry(float x, float y, std::int32_t column, std::int32_t row)
{
    return Spawn(*entityManager, world, kCavalry, x, y, column, row);
}

Entity SpawnerSystem::SpawnBoss(float x, float y, std::int32_t column, std::int32_t row)
{
    return Spawn(*entityManager, world, kBoss, x, y, column, row);
}
