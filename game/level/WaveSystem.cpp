/*
 * The update launches a wave whenever none is running and closes a wave once every enemy is dead
 * after its spawning ended. It settles the level as a win after the last wave, or as a loss when
 * every ally is dead. Either result starts one fade and deactivates the system; the fadeDone
 * answer then picks the result scene from won and the current scene.
 */
#include "game/level/WaveSystem.h"

#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"
#include "game/events/fadeDone.h"
#include "game/level/BlackScreenFadeSystem.h"
#include "game/level/EndWave.h"
#include "game/level/LaunchWave.h"
#include "game/level/OnAllSpawn.h"
#include "game/level/SceneManager.h"
#include "game/menus/OverworldSystem.h"

#include "kv/board/BoardSystem.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

#include <iostream>
#include <string>

void WaveSystem::OnCreate(std::uint32_t)
{
    // Fetched once; a null board keeps OnUpdate idle.
    board = world->GetSystem<KV::BoardSystem>();
    if (eventManager != nullptr) {
        eventManager->Subscribe(this, &WaveSystem::OnChangeScene);
        eventManager->Subscribe(this, &WaveSystem::OnGameScene);
        eventManager->Subscribe(this, &WaveSystem::OnEndWave);
        eventManager->Subscribe(this, &WaveSystem::OnAllSpawn);
        eventManager->Subscribe(this, &WaveSystem::OnFadeDone);
    }
    active = false;
    waveInProgress = false;
    allSpawned = false;
}

void WaveSystem::OnChangeScene(EVENT::ChangeScene*)
{
    active = false;
    waveInProgress = false;
    lastWave = false;
    allSpawned = false;
}

void WaveSystem::OnGameScene(EVENT::GameScene*)
{
    // Clearing both wave flags lets the first update launch the first wave.
    active = true;
    waveInProgress = false;
    lastWave = false;
    allSpawned = false;
}

void WaveSystem::OnEndWave(EndWave*)
{
    std::cout << "last wave\n";
    lastWave = true;
}

void WaveSystem::OnAllSpawn(::OnAllSpawn*)
{
    std::cout << "All spawn\n";
    allSpawned = true;
}

void WaveSystem::RequestFade()
{
    // Creates the fade system if the world has none.
    world->GetOrAddSystem<BlackScreenFadeSystem>()->FadeToBlack();
}

void WaveSystem::OnUpdate()
{
    if (!active || board == nullptr)
        return;

    bool fadeRequested = false;
    // Example: the last enemy of a wave dies after OnAllSpawn. Without the last-wave flag, both
    // flags clear here and the block below launches the next wave in the same update.
    if (board->AreAllEnemiesDead() && (allSpawned || lastWave)) {
        if (lastWave) {
            lastWave = false;
            won = true;
            RequestFade();
            fadeRequested = true;
            // Once inactive, later updates return early, so no wave starts and no result is
            // decided until the next OnGameScene.
            active = false;
        } else {
            std::cout << "WaveStarted \n";
            waveInProgress = false;
            allSpawned = false;
        }
    }

    if (!waveInProgress && !allSpawned) {
        if (eventManager != nullptr)
            eventManager->Publish(KV::EventManager::New<LaunchWave>());
        waveInProgress = true;
        std::cout << "All enemy dieded\n";
    }

    // Checked even after a win in this step: a step with both outcomes is a
    // loss. One fade covers both, so only one fadeDone follows.
    if (board->AreAllAlliesDead()) {
        won = false;
        if (!fadeRequested)
            RequestFade();
        active = false;
    }
}

void WaveSystem::OnFadeDone(fadeDone*)
{
    // A loss by default; only a win reads the overworld and the scene manager.
    std::string result = LoseScene;
    if (won) {
        if (OverworldSystem* overworld = world->GetSystem<OverworldSystem>())
            overworld->AdvanceProgress();
        const SceneManager* scenes = world->GetSystem<SceneManager>();
        const std::string current = scenes != nullptr ? scenes->GetCurrentScene() : std::string();
        // Winning Level2 leads to the credits scene and any other level to the plain win scene.
        // With no scene manager, the current name is empty and WinScene follows.
        result = current == Level2Scene ? WinCreditScene : WinScene;
    }
    if (eventManager != nullptr)
        eventManager->Publish(KV::EventManager::New<EVENT::ChangeScene>(result, false, false));
}
