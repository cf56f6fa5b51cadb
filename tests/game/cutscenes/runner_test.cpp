// The cutscene runner: its four trigger kinds as tables, then the script
// start and the phases of a step in a world stepped by hand (60 per second).
#include "CutsceneWorld.h"

#include "game/cutscenes/CutsceneContext.h"
#include "game/cutscenes/CutsceneScripts.h"
#include "game/events/SetUnPause.h"

#include "kv/board/CharacterKilled.h"
#include "kv/ecs/Json.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace KV;
using namespace KV::COMPONENT;
using cutscenetest::CutsceneWorld;

namespace {

// The context is declared last among the members, so every vector it is built from is constructed
// before it. Each vector is empty, so a step sees no units.
struct EmptyContext {
    std::vector<Entity> units;
    std::vector<Transform> transforms;
    std::vector<CharacterData> characters;
    std::vector<GridData> grids;
    std::vector<AIData> ais;
    std::vector<Stats> stats;
    std::vector<Movement> movements;
    std::vector<ActionList> lists;
    std::vector<Renderer> renderers;
    std::vector<SpriteSheetAnimation> animations;
    std::vector<PhyObjProperties> physics;
    CutsceneContext ctx{units, transforms, characters, grids, ais, stats, movements, lists, renderers, animations,
                        physics};
};

// One row of the trigger table: a step's settings, the kills stored before the calls, and what the
// calls must lead to.
struct TriggerCase {
    const char* what;
    CutsceneTrigger kind;
    float waitTime;
    std::int32_t killCount;
    std::uint8_t killFraction, killClass;
    // Pairs of side and class, matched against killFraction and killClass.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> kills; // stored before each call
    int calls;               // calls made
    int triggeredOnCall;     // 0: never
    std::size_t killsLeft;   // stored kills after the last call
};

// Each case gets a fresh runner and step. The kills are pushed once, then the trigger kind's
// function is called the given number of times with a 1/60 s step.
TEST(CutsceneTriggers, MeetTheirConditionsAndDropTheStoredKills) {
    const float dt = 1.0f / 60.0f;
    // Worked waits: 7 calls make 0.1167 s, which is under 0.12 s, and the 8th makes 0.133 s, so
    // the trigger comes on call 8. A wait and a single-kill trigger empty the kill store on each
    // call, met or not. A kill count keeps the kills until it is met, and a negative count keeps
    // them forever.
    const TriggerCase cases[] = {
        {"immediate", CutsceneTrigger::Immediate, 0, 0, 0, 0, {{1, 0}}, 1, 1, 0},
        {"wait 0.12 s", CutsceneTrigger::WaitTime, 0.12f, 0, 0, 0, {}, 10, 8, 0},
        {"wait time drops kills met or not", CutsceneTrigger::WaitTime, 1.0f, 0, 0, 0, {{1, 0}}, 1, 0, 0},
        {"7 kills of 7", CutsceneTrigger::WaitKillCount, 0, 7, 0, 0,
         {{1, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 0}, {1, 0}}, 1, 1, 0},
        {"6 kills of 7 stay", CutsceneTrigger::WaitKillCount, 0, 7, 0, 0,
         {{1, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 0}}, 1, 0, 6},
        {"no kill needed", CutsceneTrigger::WaitKillCount, 0, 0, 0, 0, {}, 1, 1, 0},
        {"a negative count is never met", CutsceneTrigger::WaitKillCount, 0, -1, 0, 0,
         {{1, 0}, {1, 0}, {1, 1}}, 3, 0, 3},
        {"the awaited kill among others", CutsceneTrigger::WaitKill, 0, 0, 1, 4, {{1, 0}, {1, 4}}, 1, 1, 0},
        {"another kill is dropped", CutsceneTrigger::WaitKill, 0, 0, 1, 4, {{1, 0}}, 1, 0, 0},
        {"the right class of the other side", CutsceneTrigger::WaitKill, 0, 0, 1, 4, {{0, 4}}, 1, 0, 0},
    };
    for (const TriggerCase& c : cases) {
        CutsceneSystem runner;
        EmptyContext context;
        CutsceneStep step;
        step.kind = static_cast<std::uint8_t>(c.kind);
        step.waitTime = c.waitTime;
        step.killCount = c.killCount;
        step.killFraction = c.killFraction;
        step.killClass = c.killClass;
        step.used = true;
        for (const auto& [fraction, classType] : c.kills)
            runner.GetKills().push_back({Entity{}, fraction, classType});
        int triggeredOn = 0;
        for (int call = 1; call <= c.calls; ++call) {
            // The step's kind indexes the runner's table of trigger functions. The at call throws
            // for a kind outside the table.
            runner.stepKinds.at(step.kind)(runner, dt, context.ctx, step);
            // Only the first call that finds the step triggered is recorded.
            if (step.triggered && triggeredOn == 0)
                triggeredOn = call;
        }
        EXPECT_EQ(triggeredOn, c.triggeredOnCall) << c.what;
        EXPECT_EQ(runner.GetKills().size(), c.killsLeft) << c.what;
    }
}

// Levels 0 to 2 have scripts; level 3 and NoLevel give null.
TEST(CutsceneTables, TheThreeLevelsAndNoOther) {
    ASSERT_NE(CutsceneScript(0), nullptr);
    ASSERT_NE(CutsceneScript(1), nullptr);
    ASSERT_NE(CutsceneScript(2), nullptr);
    EXPECT_EQ(CutsceneScript(3), nullptr);
    EXPECT_EQ(CutsceneScript(CutsceneData::NoLevel), nullptr);
    struct Row {
        std::int32_t level;
        std::size_t step;
        CutsceneTrigger kind;
        float duration;
    };
    // Each row is a level, a step slot, the trigger kind that starts it and the duration of its
    // phase in seconds.
    const Row rows[] = {
        {0, 0, CutsceneTrigger::WaitTime, 4.0f},       {1, 0, CutsceneTrigger::WaitTime, 4.0f},
        {1, 1, CutsceneTrigger::WaitKillCount, 10.0f}, {1, 2, CutsceneTrigger::WaitKill, 10.0f},
        {2, 0, CutsceneTrigger::WaitTime, 5.0f},       {2, 1, CutsceneTrigger::WaitKillCount, 10.0f},
        {2, 2, CutsceneTrigger::WaitKill, 10.0f},
    };
    for (const Row& row : rows) {
        const CutsceneStep& step = (*CutsceneScript(row.level))[row.step];
        EXPECT_TRUE(step.used) << row.level << "/" << row.step;
        EXPECT_EQ(step.kind, static_cast<std::uint8_t>(row.kind)) << row.level << "/" << row.step;
        EXPECT_EQ(step.state.duration, row.duration) << row.level << "/" << row.step;
    }
    // The first unused slot ends a script: level 0 has one step and level 1 has three.
    EXPECT_FALSE((*CutsceneScript(0))[1].used);
    EXPECT_FALSE((*CutsceneScript(1))[3].used);
    EXPECT_EQ((*CutsceneScript(1))[1].killCount, 7);
    EXPECT_EQ((*CutsceneScript(2))[1].killCount, 8);
    EXPECT_EQ((*CutsceneScript(1))[2].killClass, 1);
    EXPECT_EQ((*CutsceneScript(2))[2].killClass, 4);
}

// A default CutsceneData names no level and has not started.
TEST(CutsceneDataJson, ReadsItsTwoMembersAndDefaultsToNoLevel) {
    EXPECT_EQ(CutsceneData().level, CutsceneData::NoLevel);
    EXPECT_FALSE(CutsceneData().hasGameStarted);
    struct Case {
        const char* json;
        bool started;
        std::int32_t level;
        bool reported;
    };
    // A member of the wrong JSON type, or a missing one, is set to its default (false or NoLevel)
    // and costs one printed line. An input that is not an object sets both members to their
    // defaults with a single line.
    const Case cases[] = {
        {R"({"hasGameStarted": false, "level": 2})", false, 2, false},
        {R"({"hasGameStarted": true, "level": 0})", true, 0, false},
        {R"({"hasGameStarted": 1, "level": 1})", false, 1, true},
        {R"({"hasGameStarted": false})", false, CutsceneData::NoLevel, true},
        {R"({"hasGameStarted": false, "level": "1"})", false, CutsceneData::NoLevel, true},
        {R"({"hasGameStarted": false, "level": 1.5})", false, CutsceneData::NoLevel, true},
        {R"(3)", false, CutsceneData::NoLevel, true},
    };
    for (const Case& c : cases) {
        JsonDocument document;
        document.Parse(c.json);
        // Starting from true and 5 shows whether each member was really written: one left
        // untouched would still read true or 5.
        CutsceneData data(true, 5);
        testing::internal::CaptureStdout();
        data.Deserialize(document);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(data.hasGameStarted, c.started) << c.json;
        EXPECT_EQ(data.level, c.level) << c.json;
        // Each report is one line on stdout, so the newline count is the number of reports.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.reported ? 1 : 0) << c.json << ": " << out;
    }
    std::ostringstream text;
    JsonOutputStream stream(text);
    PrettyWriter writer(stream);
    CutsceneData(true, 1).Serialize(writer);
    // Serialize writes hasGameStarted before level, and its output reads back to the same values.
    EXPECT_LT(text.str().find("hasGameStarted"), text.str().find("level")) << text.str();
    JsonDocument back;
    back.Parse(text.str().c_str());
    CutsceneData read;
    read.Deserialize(back);
    EXPECT_TRUE(read.hasGameStarted);
    EXPECT_EQ(read.level, 1);
}

TEST_F(CutsceneWorld, TheLetterboxPauseRunsItsPhaseWithCardPlayOff) {
    // The first step only starts the script: it marks the data as started, and step 0 does not run
    // yet.
    const Entity script = AddScript(0);
    Step(); // script start: no step runs
    EXPECT_TRUE(Get<CutsceneData>(script).hasGameStarted);
    EXPECT_EQ(runner->GetStepIndex(), 0);
    const int waited = StepUntil("CutsceneStart", 20);
    // The 0.12 s wait ends on the 8th step, as in the trigger table.
    EXPECT_EQ(waited, 8) << "0.12 s at 60 updates per second";
    // Card play is off for the length of the phase.
    EXPECT_FALSE(cardPlay->IsEnabled());
    const int phase = StepUntil("CutsceneEnd", 400);
    // A 4 s phase at 60 steps a second is 240 steps; the one-step allowance covers float
    // accumulation.
    EXPECT_GE(phase, 240);
    EXPECT_LE(phase, 241);
    EXPECT_TRUE(cardPlay->IsEnabled());
    EXPECT_EQ(runner->GetStepIndex(), 1);
    Step(600); // the script has ended: nothing more happens
    // Only the start and the end were logged, and the runner stays on its index past the last
    // step.
    EXPECT_EQ(log.Count("Cutscene"), 2u);
}

TEST_F(CutsceneWorld, APauseHoldsTheWaitAndThePhase) {
    AddScript(0);
    Step(4);
    // The pause comes after 4 steps, part-way through the wait.
    Publish<SetPause>();
    Step(300);
    EXPECT_FALSE(log.Has("CutsceneStart"));
    Publish<SetUnPause>();
    // After 300 paused steps, far beyond the 0.12 s wait, the start is still a few steps away:
    // paused steps add no wait time.
    EXPECT_EQ(StepUntil("CutsceneStart", 20), 6);
    Publish<SetPause>();
    // A paused phase neither ends nor gives card play back.
    Step(600);
    EXPECT_FALSE(log.Has("CutsceneEnd"));
    EXPECT_FALSE(cardPlay->IsEnabled()) << "the card-play system stays as it was";
    Publish<SetUnPause>();
    EXPECT_LE(StepUntil("CutsceneEnd", 400), 242);
}

TEST_F(CutsceneWorld, AStartedOrUnknownScriptPlaysNothingOnThisBoard) {
    // A level-0 script half-way through its wait, then a scene whose data names
    // no script: the old steps must not run on.
    const Entity first = AddScript(0);
    Step(4);
    // The started level-0 data is removed part-way through its wait.
    entities->RemoveEntity(first);
    // NoLevel and a level with no table both mark the data as started, and both leave every step
    // slot unused, so the half-run level-0 steps are gone.
    for (const std::int32_t level : {CutsceneData::NoLevel, 7}) {
        const Entity other = AddScript(level);
        Step(400);
        EXPECT_TRUE(Get<CutsceneData>(other).hasGameStarted);
        EXPECT_FALSE(log.Has("CutsceneStart")) << "level " << level;
        for (const CutsceneStep& step : runner->GetSteps())
            EXPECT_FALSE(step.used);
        entities->RemoveEntity(other);
    }
    // Data already marked as started starts nothing.
    entities->CreateEntity(CutsceneData(true, 0));
    Step(400);
    EXPECT_FALSE(log.Has("CutsceneStart"));
}

// With two data entities, the first decides the script. The second is not marked as started, and
// its level stays as it was.
TEST_F(CutsceneWorld, OnlyTheFirstDataDecidesAndBothAreWrittenBack) {
    const Entity first = AddScript(0);
    const Entity second = AddScript(1);
    Step();
    EXPECT_TRUE(Get<CutsceneData>(first).hasGameStarted);
    EXPECT_FALSE(Get<CutsceneData>(second).hasGameStarted);
    EXPECT_EQ(Get<CutsceneData>(second).level, 1);
    // Level 1 would use slot 1; an unused slot 1 shows that level 0's table was taken.
    EXPECT_FALSE(runner->GetSteps()[1].used) << "the level-0 table was copied";
}

TEST_F(CutsceneWorld, KillsAreStoredAtAnyTimeAndDroppedAtAScriptStart) {
    // A kill heard while no script runs is kept by the runner.
    Publish<KV::EVENT::CharacterKilled>(Entity{}, std::uint8_t{1}, std::uint8_t{0});
    Step(); // no script: the runner idles but keeps what it hears
    EXPECT_EQ(runner->GetKills().size(), 1u);
    AddScript(1);
    // A script start empties the kill store, so only kills made under the script count.
    Step();
    EXPECT_TRUE(runner->GetKills().empty());
}

TEST_F(CutsceneWorld, WithoutABoardGraphTheRunnerIdles) {
    // With no board graph, the runner runs no step of the script.
    world->Clear(); // the board's entities go, and with them the graph
    AddScript(0);
    Step(60);
    EXPECT_FALSE(log.Has("CutsceneStart"));
}

} // namespace
