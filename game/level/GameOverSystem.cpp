/*
 * Ends a level through a scene change. Each step it checks which side still has living units and
 * watches keypad 0, and a GameOver event ends the level once. EndGame picks the scene: a loss
 * always goes to GameLose. A win asks the SceneManager for the current scene and sends Level2 to
 * the credits win scene; any other scene goes to GameWin, and so does a world with no
 * SceneManager. The request is published with inGame and showLoading both false.
 */
#include "game/level/GameOverSystem.h"

#include "game/events/ChangeScene.h"
#include "game/level/GameOver.h"
#include "game/level/SceneManager.h"

#include "kv/app/Input.h"
#include "kv/board/CharacterData.h"
#include "kv/board/Stats.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

#include <iostream>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Kept for the whole run: steps without units do not refresh it, so a key
// pressed meanwhile still counts as an edge once units exist.
KeyboardState& PreviousKeyboard()
{
    static KeyboardState previous;
    return previous;
}

} // namespace

void GameOverSystem::OnCreate(std::uint32_t)
{
    eventManager->Subscribe(this, &GameOverSystem::OnGameOver);
    queries.push_back(EntityQuery{With<CharacterData>(), With<Stats>()});
}

void GameOverSystem::OnGameOver(GameOver* event)
{
    // The done flag guards only this event path; OnUpdate and the win key call EndGame without
    // checking it.
    if (done)
        return;
    EndGame(event->won);
    done = true;
}

void GameOverSystem::EndGame(bool won)
{
    std::string scene = "Resources\\Scenes\\GameLose.scene";
    if (won) {
        const SceneManager* scenes = world ? world->GetSystem<SceneManager>() : nullptr;
        const std::string current = scenes ? scenes->GetCurrentScene() : std::string();
        std::cout << "Gameover: " << current << std::endl;
        scene = current == "Resources\\Scenes\\Level2.scene" ? "Resources\\Scenes\\GameWinCredit.scene"
                                                             : "Resources\\Scenes\\GameWin.scene";
    }
    eventManager->Publish(EventManager::New<::EVENT::ChangeScene>(scene, false, false));
}

void GameOverSystem::OnUpdate()
{
    KeyboardState current = GetKeyboardSnapshot();
    EntityQuery& units = queries[0];
    const std::vector<CharacterData> characters = units.GetComponents<CharacterData>();
    const std::vector<Stats> stats = units.GetComponents<Stats>();
    if (characters.empty())
        return;

    bool allPlayersDead = true;
    bool allEnemiesDead = true;
    // Units at 0 health or less are skipped. FractionType 0 counts as a player, 1 as an enemy, and
    // any other value as neither. The loop stops at the shorter of the two lists.
    for (std::size_t i = 0; i < characters.size() && i < stats.size(); ++i) {
        if (stats[i].CurrentHealth <= 0.0f)
            continue;
        if (characters[i].FractionType == 0)
            allPlayersDead = false;
        else if (characters[i].FractionType == 1)
            allEnemiesDead = false;
    }
    // With both sides gone this is EndGame(false). The win key below can still publish a second
    // scene change in the same step.
    if (allPlayersDead || allEnemiesDead)
        EndGame(!allPlayersDead);

    KeyboardState& previous = PreviousKeyboard();
    // Counts only a press: down now and up in the last stored snapshot, so holding the key does
    // not repeat it.
    if (current.IsKeyDown(kWinKey) && previous.IsKeyUp(kWinKey))
        EndGame(true);
    previous = std::move(current);
}
