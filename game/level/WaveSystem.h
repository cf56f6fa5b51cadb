// Runs a level's course: launches the enemy waves one after another (the
// spawner system keeps the wave number), decides the level (won when every
// enemy is gone after the last wave, lost when every player unit is gone; a
// step with both is a loss), fades to black and, once the screen is black,
// requests the result scene. The update reads the board's flags of the same
// step, so it must run after the board and the spawner system.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

struct EndWave;
struct OnAllSpawn;
struct fadeDone;
namespace EVENT {
struct ChangeScene;
struct GameScene;
} // namespace EVENT
namespace KV {
class BoardSystem;
}

class WaveSystem : public KV::ComponentSystem {
public:
    static constexpr const char* Level2Scene = "Resources\\Scenes\\Level2.scene";
    static constexpr const char* WinScene = "Resources\\Scenes\\GameWin.scene";
    static constexpr const char* WinCreditScene = "Resources\\Scenes\\GameWinCredit.scene";
    static constexpr const char* LoseScene = "Resources\\Scenes\\GameLose.scene";

    ~WaveSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // Every flag but `won` is cleared: the next level starts afresh.
    void OnChangeScene(EVENT::ChangeScene* event);
    void OnGameScene(EVENT::GameScene* event);
    void OnEndWave(EndWave* event);
    void OnAllSpawn(OnAllSpawn* event);
    // Requests the result scene of the level decided last.
    void OnFadeDone(fadeDone* event);

    bool IsActive() const { return active; }
    bool IsWaveInProgress() const { return waveInProgress; }
    bool IsLastWave() const { return lastWave; }
    bool IsAllSpawned() const { return allSpawned; }
    bool HasWon() const { return won; }

private:
    void RequestFade();

    KV::BoardSystem* board = nullptr;
    bool active = false;
    bool waveInProgress = false;
    bool lastWave = false;
    bool allSpawned = false;
    bool won = false; // outlives scene changes: the result scene is chosen after them
};
