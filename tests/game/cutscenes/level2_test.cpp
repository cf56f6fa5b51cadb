// Level 2's script in the cutscene world: the reveal that freezes the boss in
// its battle start and then lets it play, turning the camera to every enemy,
// dead ones included; and the boss death's treatment of the other enemies.
#include "CutsceneWorld.h"

#include "game/cutscenes/CutsceneContext.h"
#include "game/cutscenes/CutsceneScripts.h"
#include "game/events/SetUnPause.h"

#include "kv/board/BoardGraph.h"
#include "kv/ecs/EntityCommand.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;
using cutscenetest::CutsceneWorld;

namespace {

// Each test starts just after the level-2 walk-in: a player warrior, eight guards and the boss
// stand on the board, the script has run its first phase to its end, and the log has been emptied.
class Level2 : public CutsceneWorld {
protected:
    void SetUp() override {
        CutsceneWorld::SetUp();
        warrior = Player(ClassType::Warrior, 2, 3);
        // The guards fill columns 18 to 21 and rows 0 to 7. For example, i = 5 gives column 19 and
        // row 5. There are eight of them, as many kills as level 2's kill-count step asks for (the
        // table test expects 8).
        for (int i = 0; i < 8; ++i)
            guards.push_back(Enemy(ClassType::Warrior, 18 + i % 4, i % 8));
        boss = Enemy(ClassType::Impaler, 26, 4);
        AddScript(2);
        Publish<SceneEvent>("Resources\\Scenes\\Level2.scene");
        Publish<SetUnPause>();
        StepUntil("CutsceneStart", 20);
        // At 60 steps a second, 200 steps are about 3.3 s after the start was logged.
        Step(200); // the walk-in is over; it waits for a press
        // The press and the release are each stepped, so the button is not still held when a test
        // begins.
        SetMouseButtons(1);
        Step();
        SetMouseButtons(0);
        Step();
        EXPECT_TRUE(log.Has("CutsceneEnd"));
        // From here on, a test sees only the lines its own steps write.
        log.lines.clear();
    }

    // Stands for "the camera is turned to this entity". The cutscene adds and removes this tag.
    bool Follows(Entity e) const { return entities->HasComponent<FollowComponent>(e); }

    Entity warrior, boss;
    std::vector<Entity> guards;
};

// The first step after the eighth kill starts the reveal. The checks then come at 1 + 121 = 122
// steps (about 2 s), 247 steps (about 4.1 s) and 492 steps (about 8.2 s) after the kills.
TEST_F(Level2, TheRevealFreezesTheBossThenLetsItPlay) {
    for (const Entity guard : guards)
        Publish<KV::EVENT::InflictDamage>(guard, 100000);
    Step();
    ASSERT_TRUE(log.Has("CutsceneStart"));
    EXPECT_FALSE(log.Has("BossIntroStart")) << "level 2 shows its overlay 2 s into the reveal";
    Step(121);
    EXPECT_TRUE(log.Has("BossIntroStart"));
    // Frozen means three things: the battle-start action list, an animation that is not playing,
    // and frame 0.
    EXPECT_EQ(Get<ActionList>(boss).Actions, BattleStartActions().Actions);
    EXPECT_FALSE(Get<SpriteSheetAnimation>(boss).playing);
    EXPECT_EQ(Get<SpriteSheetAnimation>(boss).currentFrame, 0u);
    EXPECT_TRUE(Follows(boss));
    EXPECT_FALSE(Follows(warrior));

    Step(125); // 4.1 s
    EXPECT_TRUE(log.Has("sound DraskIntro"));
    EXPECT_TRUE(log.Has("song BattleBGM"));
    // At 4.1 s the boss is let go: its AI counts as having attacked, and the intro sound and the
    // battle song have been played.
    EXPECT_TRUE(Get<AIData>(boss).HasAttacked);

    Step(245); // 8.2 s
    // At 8.2 s the camera has gone back to the player, but the boss fight has not begun yet.
    EXPECT_TRUE(Follows(warrior));
    EXPECT_FALSE(log.Has("OnBossStart"));
    StepUntil("OnBossStart", 120);
    ActionList fighting;
    // Once the fight begins, the boss's list holds the default Impaler actions. Only the action
    // field of each slot is compared.
    ASSERT_TRUE(DefaultClassActions(ToByte(ClassType::Impaler), fighting));
    for (std::size_t i = 0; i < ActionList::kSize; ++i)
        EXPECT_EQ(Get<ActionList>(boss).Actions[i].action, fighting.Actions[i].action) << i;
}

// A second enemy of the boss's class and an enemy of another class are added. Only the other class
// is killed when the boss dies.
TEST_F(Level2, TheBossDeathKillsTheOthersButNotASecondOfTheBossesClass) {
    const Entity second = Enemy(ClassType::Impaler, 27, 2);
    const Entity archer = Enemy(ClassType::CrossbowMan, 27, 6);
    Step();
    log.lines.clear();
    // Straight to the boss death: eight kills, the reveal, then the boss.
    for (const Entity guard : guards)
        Publish<KV::EVENT::InflictDamage>(guard, 100000);
    // The boss fight can begin only after the kill count, the reveal and its phase have run, so up
    // to 700 steps are allowed.
    StepUntil("OnBossStart", 700);
    ASSERT_TRUE(log.Has("OnBossStart"));
    Publish<KV::EVENT::InflictDamage>(boss, 100000);
    log.lines.clear();
    Step();
    EXPECT_TRUE(log.Has("OnBossEnd"));
    // Exactly one "damage <index> 100000" line is logged for the crossbow man: a single lethal
    // hit.
    EXPECT_EQ(log.Count("damage " + std::to_string(archer.index) + " 100000"), 1u);
    EXPECT_EQ(log.Count("damage " + std::to_string(second.index)), 0u);
    // The camera turns to the surviving Impaler one step after the boss's death, not on the step
    // of the death.
    Step();
    EXPECT_TRUE(Follows(second));
    EXPECT_FALSE(Follows(warrior));
    // The boss's AI timer is left at 10 after its death.
    EXPECT_FLOAT_EQ(Get<AIData>(boss).TotalTimer, 10.0f);
}

// The follow tags a reveal queues, for a player, a living and a dead enemy:
// level 1 leaves the dead enemy alone, level 2 tags it like the living one.
TEST(RevealFollow, Level2TurnsToDeadEnemiesAndLevel1DoesNot) {
    // Each case pairs a level's reveal entry and update with whether the dead enemy gets the
    // follow tag.
    struct Case {
        CutsceneStepFn enter;
        CutsceneStepFn update;
        bool deadTagged;
    };
    const Case cases[] = {{&Cutscene::Level1RevealEnter, &Cutscene::Level1RevealUpdate, false},
                          {&Cutscene::Level2RevealEnter, &Cutscene::Level2RevealUpdate, true}};
    for (const Case& c : cases) {
        // The three units are the player (index 1, side 0 by default), a living enemy (index 2)
        // and a dead enemy (index 3). Element i of every vector belongs to units[i].
        std::vector<Entity> units{Entity{1, 0}, Entity{2, 0}, Entity{3, 0}};
        std::vector<Transform> transforms(3);
        std::vector<CharacterData> characters(3);
        characters[1].FractionType = characters[2].FractionType = 1;
        std::vector<GridData> grids(3);
        std::vector<AIData> ais(3);
        ais[2].IsDead = true;
        std::vector<Stats> stats(3);
        std::vector<Movement> movements(3);
        std::vector<ActionList> lists(3);
        std::vector<Renderer> renderers(3);
        std::vector<SpriteSheetAnimation> animations(3);
        std::vector<PhyObjProperties> physics(3);
        CutsceneContext ctx{units, transforms, characters, grids,      ais,
                            stats, movements,  lists,      renderers, animations,
                            physics};
        EventManager events;
        EntityManager store(&events, 1u << 16);
        store.Initialize(nullptr, 4096);
        CommandBuffer commands;
        BoardGraph graph;
        CutsceneStepState state;
        // The entry runs once. The update then runs until the first step that queues any command,
        // at most 125 steps (about 2.1 s), so the commands checked are those of a single update.
        c.enter(1.0f / 60.0f, ctx, graph, state, store, commands, events);
        for (int i = 0; i < 125 && commands.Empty(); ++i)
            c.update(1.0f / 60.0f, ctx, graph, state, store, commands, events);
        std::vector<std::pair<std::uint32_t, std::int32_t>> queued;
        for (const EntityCommand& command : commands.Commands())
            queued.emplace_back(command.entity.index, command.kind);
        // The order is compared too: the player loses its tag first, then the enemies are tagged
        // in unit order.
        std::vector<std::pair<std::uint32_t, std::int32_t>> expected{{1, EntityCommand::RemoveComponent},
                                                                     {2, EntityCommand::AddComponent}};
        if (c.deadTagged)
            expected.emplace_back(3, EntityCommand::AddComponent);
        EXPECT_EQ(queued, expected) << "dead tagged " << c.deadTagged;
    }
}

} // namespace
