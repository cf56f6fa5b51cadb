// The direct level end: one side without living units ends the level in that
// very step (a tie is a loss), keypad 0 wins on its press edge only, and the
// GameOver event counts once. The Level2 case runs in the whole game so the
// scene manager knows the level.
#include "LevelEntry.h"
#include "LevelWorld.h"

#include "game/events/ChangeScene.h"
#include "game/level/GameOver.h"
#include "game/level/GameOverSystem.h"

#include "kv/app/Input.h"
#include "kv/board/CharacterData.h"
#include "kv/board/Stats.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Records the scene path of every ChangeScene event in the order they arrive, so a repeated
// request shows up as a second entry rather than being merged with the first.
struct SceneRequests {
    std::vector<std::string> scenes;
    void OnChangeScene(::EVENT::ChangeScene* e) { scenes.push_back(e->scenePath); }
};

class GameOverTest : public ::testing::Test {
protected:
    // The key is released before the world exists. One warm-up step then runs with a living unit
    // on each side, so the system sees the key up without a side being empty. The units and any
    // recorded request are then dropped, so each test starts from an empty world and an empty
    // list.
    void SetUp() override
    {
        ReleaseKey(GameOverSystem::kWinKey);
        world = MakeLevelWorld();
        entities = world->GetSystem<EntityManager>();
        EnsureComponent<CharacterData>(*entities);
        EnsureComponent<Stats>(*entities);
        events = world->GetSystem<EventManager>();
        // From here on, every ChangeScene published on this event manager lands in requests,
        // including those GameOverSystem sends after it is added.
        events->Subscribe(&requests, &SceneRequests::OnChangeScene);
        system = world->AddSystem<GameOverSystem>();
        // The previous keyboard state lives for the whole run: settle it with the key up.
        AddUnit(0, 10.0f);
        AddUnit(1, 10.0f);
        Step();
        // The warm-up units would otherwise count as living units of both sides in every test and
        // block the level end the tests expect.
        for (const Entity unit : unitsToRemove)
            entities->RemoveEntity(unit);
        unitsToRemove.clear();
        requests.scenes.clear();
    }
    // The key state outlives the fixture, so a test that ends with the key down would hand the
    // next test a press it never made.
    void TearDown() override { ReleaseKey(GameOverSystem::kWinKey); }

    // Both health fields get the same value, so the unit starts at full health; a value of 0 or
    // below gives a unit that the table's cases treat as dead. Each unit is recorded so the
    // fixture or a case can remove it again.
    Entity AddUnit(std::uint8_t fraction, float health)
    {
        CharacterData data;
        data.FractionType = fraction;
        Stats stats;
        stats.BaseHealth = stats.CurrentHealth = health;
        const Entity unit = entities->CreateEntity(data, stats);
        unitsToRemove.push_back(unit);
        return unit;
    }
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            world->UpdateStep();
    }

    std::unique_ptr<WorldCore> world;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    GameOverSystem* system = nullptr;
    SceneRequests requests;
    std::vector<Entity> unitsToRemove;
};

// Each case runs two steps and expects one request per step. A side that stays empty therefore
// asks for its scene again in every step, not only once.
TEST_F(GameOverTest, ASideWithoutLivingUnitsEndsTheLevelInEveryStep)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint8_t, float>> units;
        std::vector<std::string> expected; // per step, two steps
    };
    // These paths use backslashes, as the scene manager's paths do elsewhere in these tests; the
    // comparison is exact, so a forward slash would fail.
    const std::string win = "Resources\\Scenes\\GameWin.scene";
    const std::string lose = "Resources\\Scenes\\GameLose.scene";
    const std::vector<Case> cases = {
        {"both sides alive", {{0, 5.0f}, {1, 5.0f}}, {}},
        {"enemies at or below 0", {{0, 5.0f}, {1, 0.0f}, {1, -3.0f}}, {win, win}},
        {"players gone", {{0, 0.0f}, {1, 5.0f}}, {lose, lose}},
        {"a tie is a loss", {{0, 0.0f}, {1, 0.0f}}, {lose, lose}},
        {"a neutral unit counts for neither side", {{0, 5.0f}, {2, 5.0f}}, {win, win}},
    };
    // Example: in "enemies at or below 0" the enemy units at 0 and -3 both count as dead, so only
    // the player side lives and each step requests the win scene. A fraction of 2 is on neither
    // side, so in the last case the enemy side is empty as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [fraction, health] : c.units)
            AddUnit(fraction, health);
        // A win prints a "Gameover: " line. In this bare world nothing follows the colon, unlike
        // the in-game case below, where the line names Level2.
        testing::internal::CaptureStdout();
        Step(2);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(requests.scenes, c.expected);
        if (!c.expected.empty() && c.expected.front() == win) {
            EXPECT_NE(out.find("Gameover: \n"), std::string::npos) << out;
        }
        // Each case removes its own units and clears the requests, so the next case starts again
        // with no units.
        for (const Entity unit : unitsToRemove)
            entities->RemoveEntity(unit);
        unitsToRemove.clear();
        requests.scenes.clear();
    }
}

// The key stays down for four steps and yields one win request, because only the step where it
// goes from up to down counts.
TEST_F(GameOverTest, KeypadZeroWinsOnItsPressEdgeOnly)
{
    AddUnit(0, 5.0f);
    AddUnit(1, 5.0f);
    testing::internal::CaptureStdout();
    PressKey(GameOverSystem::kWinKey);
    Step(4);
    EXPECT_EQ(requests.scenes, std::vector<std::string>{"Resources\\Scenes\\GameWin.scene"});
    ReleaseKey(GameOverSystem::kWinKey);
    // The release step lets the system see the key up, so the next press is a new edge and adds a
    // second request.
    Step();
    PressKey(GameOverSystem::kWinKey);
    Step();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(requests.scenes.size(), 2u);
}

// The held key gives no request while no unit exists. Once one unit per side is there, two steps
// give exactly one win, so the press made in the empty world still counts, and only once.
TEST_F(GameOverTest, APressWhileNoUnitExistsCountsOnceUnitsAppear)
{
    PressKey(GameOverSystem::kWinKey);
    Step(3);
    EXPECT_TRUE(requests.scenes.empty());
    AddUnit(0, 5.0f);
    AddUnit(1, 5.0f);
    testing::internal::CaptureStdout();
    Step(2);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(requests.scenes, std::vector<std::string>{"Resources\\Scenes\\GameWin.scene"});
}

TEST_F(GameOverTest, OnlyTheFirstGameOverEventCounts)
{
    // The first event carries false and asks for the lose scene; the second, carrying true,
    // changes nothing because the system is already done.
    events->Publish(EventManager::New<GameOver>(false));
    events->Publish(EventManager::New<GameOver>(true));
    EXPECT_EQ(requests.scenes, std::vector<std::string>{"Resources\\Scenes\\GameLose.scene"});
    EXPECT_TRUE(system->IsDone());
    // ResetDone reopens the system, so the next win event is accepted and appends the win scene as
    // the second request.
    system->ResetDone();
    testing::internal::CaptureStdout();
    events->Publish(EventManager::New<GameOver>(true));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(requests.scenes.size(), 2u);
    EXPECT_EQ(requests.scenes.back(), "Resources\\Scenes\\GameWin.scene");
}

// This case runs in the whole game rather than a bare world, because the win target depends on the
// current scene: Level2 leads to the credits win screen, not the plain one.
TEST(GameOverInGame, WinningLevel2LeadsToTheCreditsAndNamesTheLevel)
{
    leveltest::LevelGame game;
    ASSERT_TRUE(game.HasContext());
    testing::internal::CaptureStdout();
    game.Start(7);
    leveltest::EnterLevel(game.GetWorld(), leveltest::kLevel2);
    // Not stepped: the level's enemies come from spawners, so a step now would
    // already find the enemy side empty.
    game.GetWorld().AddSystem<GameOverSystem>();
    testing::internal::GetCapturedStdout();
    // The level must be the current scene before the end, because the Gameover line names it.
    ASSERT_EQ(game.CurrentScene(), leveltest::kLevel2);

    testing::internal::CaptureStdout();
    // EndGame is called directly, since a step could already end the level on the still-empty
    // enemy side.
    game.GetWorld().GetSystem<GameOverSystem>()->EndGame(true);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Gameover: Resources\\Scenes\\Level2.scene\n"), std::string::npos) << out;
    EXPECT_EQ(game.CurrentScene(), leveltest::kGameWinCredit);
}

} // namespace
