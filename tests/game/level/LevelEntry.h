// The whole game without its main loop, and entering a level as the overworld
// does: the unit panels forgotten, the level's scene requested as a level, then
// the level announced.
//
//     LevelGame game;                  // a window, the engine's and the game's systems
//     ASSERT_TRUE(game.HasContext());
//     game.Start(7);                   // seeds rand and the Mersenne Twister source
//     EnterLevel(game.GetWorld(), kLevel1);
//     game.Step(60);                   // one second of game time
//
// Runs under Xvfb (the units' renderers need a GL context).
#pragma once

#include "game/GameWorld.h"
#include "game/cutscenes/BlackBarSystem.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"
#include "game/events/SetUnPause.h"
#include "game/level/HUDSystem.h"
#include "game/level/SceneManager.h"

#include "kv/app/World.h"
#include "kv/core/CalendarClock.h"
#include "kv/core/GameClock.h"
#include "kv/core/Random.h"
#include "kv/core/SeedSource.h"
#include "kv/combat/ActionCallbacks.h"
#include "kv/combat/Targeting.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/Selected.h"

#include <cstdint>
#include <string>

namespace leveltest {

inline constexpr const char* kLevel1 = "Resources\\Scenes\\Level1.scene";
inline constexpr const char* kLevel2 = "Resources\\Scenes\\Level2.scene";
inline constexpr const char* kTutorial2 = "Resources\\Scenes\\Tutorial2.scene";
inline constexpr const char* kGameWin = "Resources\\Scenes\\GameWin.scene";
inline constexpr const char* kGameWinCredit = "Resources\\Scenes\\GameWinCredit.scene";
inline constexpr const char* kGameLose = "Resources\\Scenes\\GameLose.scene";

// Enters a level the way the overworld does.
inline void EnterLevel(KV::WorldCore& world, const std::string& path)
{
    if (HUDSystem* hud = world.GetSystem<HUDSystem>())
        hud->Reset();
    KV::EventManager& events = *world.GetSystem<KV::EventManager>();
    events.Publish(KV::EventManager::New<::EVENT::ChangeScene>(path, true, false));
    events.Publish(KV::EventManager::New<::EVENT::GameScene>(path));
    // The level opens paused behind its chapter title; the first click on
    // the screen lifts the pause (the tool tips answer it with SetUnPause).
    // Time runs from the next step on, as the pause menu's update would have it.
    events.Publish(KV::EventManager::New<SetUnPause>());
    KV::SetTimeScale(1.0);
}

class LevelGame : public GameWorld {
public:
    // The camera shake reseeds the 15-bit generator with the calendar time at
    // every scene change: a pinned clock keeps runs repeatable.
    LevelGame() { KV::SetCalendarClock(&calendar); }
    ~LevelGame() override
    {
        KV::SetSeedSource(nullptr);
        KV::SetCalendarClock(nullptr);
    }

    // What Run does before its loop: the engine's systems, then the game's
    // (which show the splash and load the main menu). Seeds both generators.
    void Start(std::uint32_t seed)
    {
        KV::WorldCore& world = GetWorld();
        if (KV::ComponentRegistry::IndexOf<KV::Selected>() < 0)
            world.GetSystem<KV::EntityManager>()->RegisterComponent<KV::Selected>(KV::ComponentForm::NotSaved);
        RegisterEngineSystems();
        Init();
        KV::SetTimeScale(1.0);
        Seed(seed);
    }

    // The splash runs as many steps as the start-up took: seeding after it
    // makes a run depend on the seed alone.
    void Seed(std::uint32_t seed)
    {
        KV::SRand(seed);
        seeds.Set(seed);
        KV::SetSeedSource(&seeds);
        KV::ReseedTargetRandom();
        KV::ReseedSummonRandom();
    }

    // Whole fixed steps, counted whatever the clock says.
    void Step(int steps)
    {
        for (int i = 0; i < steps; ++i)
            GetWorld().UpdateStep();
    }

    // Enters the level and, one step in, puts its chapter card away as a
    // click does: the level as a player sees it once the walk-in starts.
    void EnterPastTheCard(const std::string& path)
    {
        EnterLevel(GetWorld(), path);
        Step(1);
        GetWorld().GetSystem<BlackBarSystem>()->endRequested = true;
    }

    std::string CurrentScene()
    {
        const SceneManager* scenes = GetWorld().GetSystem<SceneManager>();
        return scenes != nullptr ? scenes->GetCurrentScene() : std::string();
    }

private:
    KV::FixedSeedSource seeds{1};
    KV::ManualCalendarClock calendar{1000000};
};

} // namespace leveltest
