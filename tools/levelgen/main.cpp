// Writes the level scenes (Tutorial2, Tutorial, Level1, Level2) and the
// player-unit prefabs. A level holds a game camera at the origin (with its
// follow dead zone and pan bounds), the script of its cutscenes, the board (30 x 8 tiles of
// 128 x 80 centred on the origin, one tile entity per cell), the player's
// warrior and ranger with every component a unit on the board carries (and
// the camera's follow tag), its battlefield and board pictures, and its spawners: tile entities of columns 24 to 29
// with a SpawnerComponent.
#include "game/cutscenes/CameraControlData.h"
#include "game/cutscenes/CameraPanner.h"
#include "game/cutscenes/CutsceneData.h"
#include "game/level/SpawnerComponent.h"

#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/ActionPresets.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/GridTile.h"
#include "kv/board/Movement.h"
#include "kv/board/PathfindingBoard.h"
#include "kv/board/Stats.h"
#include "kv/board/UnitTypes.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/Json.h"
#include "kv/physics/AABB.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/physics/PhysicsTags.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/FollowComponent.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/AssetTables.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/sprite/UnitAnimations.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr std::int32_t kColumns = 30;
constexpr std::int32_t kRows = 8;
constexpr std::int32_t kTileWidth = 128;
constexpr std::int32_t kTileHeight = 80;

constexpr std::uint8_t kWarrior = 0;
constexpr std::uint8_t kHealer = 1;
constexpr std::uint8_t kCrossbowMan = 2;
constexpr std::uint8_t kCavalry = 3;
constexpr std::uint8_t kBoss = 4;

float TileX(std::int32_t column) { return static_cast<float>(column * kTileWidth - kColumns * kTileWidth / 2 + kTileWidth / 2); }
float TileY(std::int32_t row) { return static_cast<float>(row * kTileHeight - kRows * kTileHeight / 2 + kTileHeight / 2); }

struct Spawner {
    std::int32_t column, row;
    std::uint8_t classType;
    std::int32_t wave;
    float delay;
};

struct PlayerUnit {
    std::uint8_t classType; // 0 warrior, 2 ranger
    std::int32_t column, row;
    bool active;
    float health = 0.0f; // 0: the kind's
};

struct Level {
    const char* file;
    std::int32_t cutsceneLevel; // the script of the level's cutscenes
    std::vector<PlayerUnit> players;
    std::vector<Spawner> spawners;
    bool cameraFollows = true; // the player's units carry the camera's follow tag
};

// The player's units: the warrior holds the line, the ranger shoots from
// behind it. Defence stays 0 (it is not saved); the sides are balanced by
// health: enough to outlast the bosses (the Impaler's 1000 health) with the
// heals and attacks of the cards, not without them.
struct PlayerKind {
    float health, attack;
    std::int32_t range;
    float movementSpeed, attackSpeed; // seconds; the attack outlasts the hit frame
    ActionList (*actions)();
    std::vector<SpriteClip> (*clips)();
};
const PlayerKind kPlayerWarrior{900.0f, 30.0f, 1, 1.0f, 1.0f, &EnemyWarriorPreset, &BuildPlayerWarriorAnimations};
const PlayerKind kPlayerRanger{540.0f, 25.0f, 5, 1.0f, 1.5f, &EnemyCrossbowManPreset,
                               &BuildPlayerCrossbowManAnimations};

// The tutorials' pages are timed for units that fall to a few enemies: with
// the levels' health their waves would end before the last page.
constexpr float kTutorialWarriorHealth = 320.0f;
constexpr float kTutorialRangerHealth = 210.0f;

void RegisterTypes(EntityManager& store)
{
    store.RegisterComponent<Transform>();
    store.RegisterComponent<WorldTransform>();
    store.RegisterComponent<LocalToWorld>();
    store.RegisterComponent<Camera>();
    store.RegisterComponent<Renderer>();
    store.RegisterComponent<SpriteSheetAnimation>();
    store.RegisterComponent<PhyObjProperties>();
    store.RegisterComponent<KV::TAG::PhyNonStaticObj>();
    store.RegisterComponent<Metrics>();
    store.RegisterComponent<AABB>();
    store.RegisterComponent<CharacterData>();
    store.RegisterComponent<GridData>();
    store.RegisterComponent<AIData>();
    store.RegisterComponent<Stats>();
    store.RegisterComponent<Movement>();
    store.RegisterComponent<ActionList>();
    store.RegisterComponent<PathfindingBoard>();
    store.RegisterComponent<GridTile>();
    store.RegisterComponent<SpawnerComponent>();
    store.RegisterComponent<COMPONENT::TAG::GameCamera>();
    store.RegisterComponent<CameraPanner>();
    store.RegisterComponent<CameraControlData>();
    store.RegisterComponent<FollowComponent>();
    store.RegisterComponent<CutsceneData>();
}

// Every component of a player unit on tile (column, row), in creation order.
struct UnitRecord {
    Transform transform;
    Renderer renderer;
    SpriteSheetAnimation animation;
    PhyObjProperties physics;
    AABB box;
    CharacterData character;
    GridData grid;
    AIData ai;
    Stats stats;
    Movement movement;
    ActionList actions;
};

UnitRecord MakePlayerUnit(const PlayerUnit& unit)
{
    const PlayerKind& kind = unit.classType == kWarrior ? kPlayerWarrior : kPlayerRanger;
    UnitRecord record;
    record.transform = Transform({TileX(unit.column), TileY(unit.row) + 90.0f, -0.6f - static_cast<float>(unit.row) * 0.01f},
                                 {0.0f, 0.0f, 0.0f}, {300.0f, 300.0f, 1.0f});
    record.renderer = Renderer(std::string(CharacterTexturePaths[0][{unit.classType, ToByte(ActionType::Idle)}]),
                               1.0f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                               Renderer::Triangles, true);
    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    record.animation.spriteSheetId = library.CreateSheet();
    for (const SpriteClip& clip : kind.clips())
        library.AddClip(record.animation.spriteSheetId, clip);
    record.animation.SetCurrentClip(AnimationStateNames[{AnimationState::Idle, ToByte(Direction::Right)}]);
    record.animation.playing = true;
    record.physics = PhyObjProperties(1.0f, 0.9f, 2, false);
    // The enemy warrior's and crossbow man's box: cards are dropped within its
    // half extents round the unit, arrows stop on it.
    record.box = AABB(50.0f, 90.0f, {0.0f, -20.0f, 0.0f});
    record.character = CharacterData(unit.classType);
    record.character.FractionType = ToByte(FractionType::Player);
    record.character.Direction = ToByte(Direction::Right);
    record.grid = GridData(unit.column, unit.row, 0.0f, 90.0f);
    record.ai = AIData(0.5f);
    record.ai.IsActive = unit.active;
    record.stats = Stats(unit.health > 0.0f ? unit.health : kind.health, kind.attack, 0.0f, 0.0f, kind.range, 0.25f);
    record.movement.MovementSpeed = kind.movementSpeed;
    record.movement.AttackSpeed = kind.attackSpeed;
    record.movement.Base_speed = 1.0f;
    record.movement.Speed = 1.0f;
    record.actions = kind.actions();
    return record;
}

GridTile Tile(std::int32_t column, std::int32_t row, std::uint8_t fraction)
{
    GridTile tile;
    tile.X = column;
    tile.Y = row;
    tile.Clearance = 1;
    tile.GridWeight = 1;
    tile.FractionType = fraction;
    tile.PathfindingType =
        fraction == ToByte(FractionType::NoFraction) ? ToByte(PathfindingType::Passable) : ToByte(PathfindingType::Unpassable);
    tile.TerrainType = ToByte(TerrainType::Empty);
    tile.SpecialType = ToByte(SpecialType::None);
    return tile;
}

bool WriteScene(const std::string& folder, const Level& level)
{
    EventManager events;
    EntityManager store(&events, 1u << 16);
    store.Initialize(nullptr, 4096);
    RegisterTypes(store);

    // The game camera follows the player's units once they leave a dead zone
    // of 500 x 300 around it, and pans with the middle button while the view
    // stays over the board's width.
    CameraPanner panner;
    panner.Minimum = {500.0f, 300.0f, 0.0f};
    panner.Maximum = {500.0f, 300.0f, 0.0f};
    CameraControlData bounds;
    bounds.Min = {-static_cast<float>(kColumns * kTileWidth) / 2.0f, -540.0f, 0.0f};
    bounds.Max = {static_cast<float>(kColumns * kTileWidth) / 2.0f, 540.0f, 0.0f};
    bounds.Speed = 1.0f;
    store.CreateEntity(Transform({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(),
                       LocalToWorld(),
                       Camera({0.0f, 0.0f, 0.0f}, Camera::Orthographic, true, 0, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f,
                              1.0f, 90.0f, 1920.0f, 1080.0f),
                       COMPONENT::TAG::GameCamera(), panner, bounds);
    store.CreateEntity(CutsceneData(false, level.cutsceneLevel));
    store.CreateEntity(Transform({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}),
                       PathfindingBoard(kColumns, kRows, kTileWidth, kTileHeight, false));

    // The battlefield behind everything, wide and tall enough for any view the
    // camera's bounds allow, and the board's tiles drawn over it.
    const auto backdrop = [&](const char* texture, KMFLOAT3 position, KMFLOAT3 scale) {
        store.CreateEntity(Transform(position, {0.0f, 0.0f, 0.0f}, scale), WorldTransform(), LocalToWorld(),
                           Renderer(texture, 1.0f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader,
                                    "Sprite", Renderer::Triangles, true));
    };
    backdrop("Resources\\Textures\\Background\\Battlefield.png", {0.0f, 100.0f, DrawDepth::Backdrop},
             {6400.0f, 1600.0f, 1.0f});
    backdrop("Resources\\Textures\\Background\\Board.png", {0.0f, 0.0f, DrawDepth::Board},
             {static_cast<float>(kColumns * kTileWidth), static_cast<float>(kRows * kTileHeight), 1.0f});

    std::map<std::pair<std::int32_t, std::int32_t>, std::uint8_t> held;
    for (const PlayerUnit& unit : level.players)
        held[{unit.column, unit.row}] = ToByte(FractionType::Player);
    std::map<std::pair<std::int32_t, std::int32_t>, const Spawner*> spawners;
    for (const Spawner& spawner : level.spawners)
        if (!spawners.emplace(std::make_pair(spawner.column, spawner.row), &spawner).second) {
            // A cell holds one tile and so one spawner: a second would be lost.
            std::cout << level.file << ": two spawners on " << spawner.column << "," << spawner.row << "\n";
            return false;
        }

    for (std::int32_t column = 0; column < kColumns; ++column) {
        for (std::int32_t row = 0; row < kRows; ++row) {
            const auto holder = held.find({column, row});
            const GridTile tile = Tile(column, row,
                                       holder != held.end() ? holder->second : ToByte(FractionType::NoFraction));
            const Transform transform({TileX(column), TileY(row), 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
            const auto spawner = spawners.find({column, row});
            if (spawner != spawners.end())
                store.CreateEntity(transform, tile,
                                   SpawnerComponent(spawner->second->classType, spawner->second->wave,
                                                    spawner->second->delay));
            else
                store.CreateEntity(transform, tile);
        }
    }

    for (const PlayerUnit& unit : level.players) {
        const UnitRecord r = MakePlayerUnit(unit);
        if (level.cameraFollows)
            store.CreateEntity(r.transform, WorldTransform(), LocalToWorld(), r.renderer, r.animation,
                               KV::TAG::PhyNonStaticObj(), r.physics, Metrics(), r.box, r.character, r.grid, r.ai,
                               r.stats, r.movement, r.actions, FollowComponent());
        else
            store.CreateEntity(r.transform, WorldTransform(), LocalToWorld(), r.renderer, r.animation,
                               KV::TAG::PhyNonStaticObj(), r.physics, Metrics(), r.box, r.character, r.grid, r.ai,
                               r.stats, r.movement, r.actions);
    }

    const std::string path = folder + "/Scenes/" + level.file;
    std::ofstream file(path, std::ios::binary);
    JsonOutputStream stream(file);
    PrettyWriter writer(stream);
    writer.SetIndent(' ', 4);
    store.Serialize(writer);
    file << "\n";
    return static_cast<bool>(file);
}

template <class T>
void WriteComponent(PrettyWriter& writer, const T& value)
{
    writer.StartObject();
    writer.Key("Type");
    writer.String(T::TypeName.data(), static_cast<rapidjson::SizeType>(T::TypeName.size()));
    writer.Key("Data");
    writer.StartArray();
    value.Serialize(writer);
    writer.EndArray();
    writer.EndObject();
}

template <class... Ts>
bool WritePrefab(const std::string& path, const Ts&... values)
{
    std::ofstream file(path, std::ios::binary);
    JsonOutputStream stream(file);
    PrettyWriter writer(stream);
    writer.SetIndent(' ', 4);
    writer.StartObject();
    writer.Key("Prefab");
    writer.StartObject();
    writer.Key("EntityCount");
    writer.Uint(1);
    writer.Key("Entity Data");
    writer.StartArray();
    writer.StartObject();
    writer.Key("Archetype Signature");
    writer.StartArray();
    (writer.String(Ts::TypeName.data(), static_cast<rapidjson::SizeType>(Ts::TypeName.size())), ...);
    writer.EndArray();
    writer.Key("Component Data");
    writer.StartArray();
    (WriteComponent(writer, values), ...);
    writer.EndArray();
    writer.EndObject();
    writer.EndArray();
    writer.EndObject();
    writer.EndObject();
    file << "\n";
    return static_cast<bool>(file);
}

bool WriteUnitPrefab(const std::string& folder, const char* name, const PlayerUnit& unit)
{
    const UnitRecord r = MakePlayerUnit(unit);
    return WritePrefab(folder + "/Prefabs/" + name, r.transform, WorldTransform(), LocalToWorld(), r.renderer,
                       r.animation, KV::TAG::PhyNonStaticObj(), r.physics, Metrics(), r.box, r.character, r.grid, r.ai,
                       r.stats, r.movement, r.actions);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cout << "usage: tessaril_levelgen <Resources folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    const PlayerUnit warrior{kWarrior, 8, 4, true};
    const PlayerUnit ranger{kCrossbowMan, 7, 2, true};

    // The enemies of a wave come one after another (later delays, further
    // columns) so that the units meet them in turn and the energy refills in
    // between; the boss's wave finds them still standing when cards were
    // played. Level1 leaves (26,6), (26,4), (29,7), (29,3) and (28,5) free for
    // the reinforcements of the boss's reveal, which follows the 7th kill.
    const Level level1{"Level1.scene",
                       1,
                       {warrior, ranger},
                       {{25, 5, kWarrior, 1, 0.0f},
                        {27, 5, kWarrior, 1, 2.5f},
                        {29, 2, kWarrior, 1, 5.0f},
                        {24, 4, kWarrior, 2, 0.0f},
                        {27, 3, kCrossbowMan, 2, 1.0f},
                        {26, 2, kWarrior, 2, 3.0f},
                        {29, 5, kCrossbowMan, 2, 5.0f},
                        {28, 3, kHealer, 3, 0.0f},
                        {25, 4, kCavalry, 3, 1.0f}}};
    // The 8th kill releases the boss. Its wave meets units worn by two waves
    // before it: they come to Level2 tougher, so that a played level is won
    // whatever the deck's order, while one without cards still falls.
    const PlayerUnit level2Warrior{kWarrior, 8, 4, true, 2000.0f};
    const PlayerUnit level2Ranger{kCrossbowMan, 7, 2, true, 1200.0f};
    const Level level2{"Level2.scene",
                       2,
                       {level2Warrior, level2Ranger},
                       {{25, 5, kWarrior, 1, 0.0f},
                        {26, 3, kCrossbowMan, 1, 2.0f},
                        {28, 5, kWarrior, 1, 5.0f},
                        {24, 4, kWarrior, 2, 0.0f},
                        {26, 2, kCrossbowMan, 2, 1.0f},
                        {27, 6, kWarrior, 2, 3.0f},
                        {29, 4, kCavalry, 2, 5.0f},
                        {25, 4, kWarrior, 3, 0.0f},
                        {27, 5, kCavalry, 3, 3.0f},
                        {28, 4, kBoss, 3, 5.0f}}};
    // The ranger joins when the tutorial wakes it; the waves after the first
    // are light, as the player only holds one card at a time until the last
    // page, but the last one comes in two parts so that enemies are still
    // on the board when the last page asks for a snipe. The tutorial's pages sit at
    // the origin and its first enemy has to be dragged onto: the camera does
    // not follow the units but rests on the origin, the units stand near it,
    // and the first enemy comes in within the view.
    const Level tutorial2{"Tutorial2.scene",
                          0,
                          {{kWarrior, 12, 4, true, kTutorialWarriorHealth},
                           {kCrossbowMan, 11, 2, false, kTutorialRangerHealth}},
                          {{19, 4, kWarrior, 1, 0.0f},
                           {25, 5, kWarrior, 2, 0.0f},
                           {27, 4, kCrossbowMan, 2, 2.0f},
                           {24, 6, kWarrior, 3, 0.0f},
                           {26, 4, kCavalry, 3, 2.0f},
                           {28, 2, kWarrior, 3, 5.0f}},
                          false};

    // The state-machine tutorial: Tutorial2's board with every unit awake and a
    // few spawners. Nothing in the game requests it.
    // Its pages sit at the origin as well: the same resting camera.
    const Level tutorial{"Tutorial.scene",
                         -1, // no cutscenes
                         {{kWarrior, 12, 4, true, kTutorialWarriorHealth},
                          {kCrossbowMan, 11, 2, true, kTutorialRangerHealth}},
                         {{19, 4, kWarrior, 1, 0.0f},
                          {25, 5, kWarrior, 2, 0.0f},
                          {27, 4, kCrossbowMan, 2, 1.0f},
                          {24, 3, kWarrior, 3, 0.0f}},
                         false};

    for (const Level& level : {level1, level2, tutorial2, tutorial})
        if (!WriteScene(folder, level)) {
            std::cout << "cannot write " << level.file << "\n";
            return 1;
        }
    if (!WriteUnitPrefab(folder, "PlayerWarrior.prefab", warrior) ||
        !WriteUnitPrefab(folder, "PlayerRanger.prefab", ranger)) {
        std::cout << "cannot write the player prefabs\n";
        return 1;
    }
    return 0;
}
