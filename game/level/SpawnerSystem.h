// Brings a level's enemies onto the board. Each wave the wave system launches
// (LaunchWave) advances the wave number; the spawner tiles of that wave fire
// once the spawning period (a little over 6 s of game time, running from the
// level's start and not reset by a launch) has passed their delay, create their
// unit and lose their SpawnerComponent. At the end of each period the wave
// launched last is announced (OnAllSpawn); once no spawner is left, EndWave is
// sent, once per level. The Spawn* operations are the enemies' definitions.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <cstdint>

struct LaunchWave;
struct SceneEvent;
namespace EVENT {
struct GameScene;
}

class SpawnerSystem : public KV::ComponentSystem {
public:
    // The spawning period: a wave's spawners must have delays below it.
    static constexpr float kSpawnPeriod = 6.0f;

    ~SpawnerSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void OnLaunchWave(LaunchWave* event);
    void OnSceneEvent(SceneEvent* event);
    void OnGameScene(EVENT::GameScene* event);

    std::int32_t GetWaveNumber() const { return waveNumber; }
    float GetSpawnTimer() const { return spawnTimer; }
    bool IsInGame() const { return inGame; }

    // Each creates an enemy of its class at once, at the spawner tile's position
    // (x, y) on tile (column, row), and marks the tile as held by an enemy.
    KV::Entity SpawnWarrior(float x, float y, std::int32_t column, std::int32_t row);
    KV::Entity SpawnHealer(float x, float y, std::int32_t column, std::int32_t row);
    KV::Entity SpawnCrossbowMan(float x, float y, std::int32_t column, std::int32_t row);
    KV::Entity SpawnCavalry(float x, float y, std::int32_t column, std::int32_t row);
    KV::Entity SpawnBoss(float x, float y, std::int32_t column, std::int32_t row);

private:
    void ResetLevelState(bool level);

    std::int32_t waveNumber = 0;    // 0 before a level's first launch
    std::int32_t announcedWave = 0; // the wave last announced with OnAllSpawn
    float spawnTimer = 0.0f;        // seconds of game time into the spawning period
    bool endWaveSent = false;
    bool inGame = false;
};
