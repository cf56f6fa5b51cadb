// Unit actions of every class on a small hand-made board: hit frames, misses,
// rolls, move steps, firing tiles, heals, summons, cooldown plans, the boss.
#include "HandUnits.h"

#include "kv/audio/AudioEvents.h"
#include "kv/board/ActionPresets.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/InflictHeal.h"
#include "kv/board/SummonEnemy.h"
#include "kv/core/SeedSource.h"
#include "kv/combat/ActionCallbacks.h"
#include "kv/combat/ActionListOps.h"
#include "kv/combat/DamageUIData.h"
#include "kv/combat/ShootProjectile.h"
#include "kv/combat/ShootSpear.h"
#include "kv/board/CreateTerrain.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/EventManager.h"
#include "kv/text/Font.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

// Records every damage event and sound event published through the fixture's EventManager, in
// publish order. Tests read hits and sounds after each callback run.
struct Probe {
    std::vector<std::pair<Entity, std::int32_t>> hits;
    std::vector<std::string> sounds;
    void OnDamage(EVENT::InflictDamage* e) { hits.emplace_back(e->target, e->amount); }
    void OnSound(EVENT::SFXPlayEvent* e) { sounds.push_back(e->name); }
};

// Describes one unit to place on the board. With the defaults, a basic hit comes to 10 x 10 / (10
// + 10) = 5, which is the value the warrior and ranger tests assert.
struct Spec {
    std::uint8_t side;
    std::int32_t x, y;
    float phyAtt = 10.0f;
    float defence = 10.0f;
};

// Test board built on HandUnits. Index i of every per-unit vector, and query.entities[i], belong
// to specs[i], so tests can address unit 0, unit 1 and so on directly.
class Field : public combattest::HandUnits {
public:
    // events is declared before entities, so it is already constructed when its address is handed
    // to the EntityManager. Reordering these fields would pass an unconstructed manager.
    explicit Field(const std::vector<Spec>& specs) : entities(&events, 1u << 14) {
        // The damage-text components (Font, DamageUIData) must be registered before any run,
        // because the miss test later queries for entities that carry both.
        entities.RegisterComponent<Transform>();
        entities.RegisterComponent<WorldTransform>();
        entities.RegisterComponent<LocalToWorld>();
        entities.RegisterComponent<Font>();
        entities.RegisterComponent<DamageUIData>();
        // Subscriptions are made before any unit is added, so every event from the first run
        // onward lands in probe.
        events.Subscribe(&probe, &Probe::OnDamage);
        events.Subscribe(&probe, &Probe::OnSound);
        // Tests place units at columns 0 to 5 and rows 0 to 2 of this board.
        BuildFreeBoard(6, 3);
        // Each spec is appended with Add, and then the back entries of HandUnits' vectors are
        // overwritten. Add must therefore push exactly one entry per vector, or the indices would
        // drift. Variance is zeroed so the damage numbers asserted below come out exact.
        for (const Spec& s : specs) {
            Add(s.side, s.x, s.y);
            grids.back().Clearance = 1;
            stats.back().PhyAtt = s.phyAtt;
            stats.back().Defence = s.defence;
            stats.back().Variance = 0.0f;
            Movement m(4, 8); // 0.5 s per step, 1 s per attack
            movements.push_back(m);
            // Every unit starts with the warrior list. The MakeRangers, MakeHealer, MakeCavalry
            // and MakeBoss helpers replace it after construction.
            lists.push_back(EnemyWarriorPreset());
            // Transforms sit on tile centres, so projectile start and target positions in the
            // tests can be checked against transforms[i].position.
            const KMFLOAT2 centre = board.TileToWorld(s.x, s.y);
            transforms.push_back(Transform({centre.x, centre.y, 0.0f}, {0, 0, 0}, {1, 1, 1}));
            sprites.emplace_back();
            renderers.emplace_back();
        }
        // arrays stores the addresses of the fixture's own vectors. A copied or moved Field would
        // still point at the original's vectors.
        Wire();
        arrays.transform = &transforms;
        arrays.movement = &movements;
        arrays.actionList = &lists;
        arrays.animation = &sprites;
        arrays.renderer = &renderers;
    }

    using Callback = void (*)(std::uint64_t, UnitArrays*, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&);
    // Runs one action callback for one unit index, unit 0 unless given. Every test drives unit 0
    // and arranges the others around it.
    void Run(Callback callback, std::uint64_t unit = 0) { callback(unit, &arrays, board, entities, commands, events); }

    Probe probe;
    EventManager events;
    EntityManager entities;
    CommandBuffer commands;
    std::vector<Transform> transforms;
    std::vector<Movement> movements;
    std::vector<ActionList> lists;
    std::vector<SpriteSheetAnimation> sprites;
    std::vector<Renderer> renderers;
};

// For both sides, this checks that the attack starts against the adjacent opponent and faces it.
// It then steps the animation frame by frame: side 0 hits on frame 10 and side 1 on frame 11.
// Running the update on the hit frame and the frame after must still yield a single hit. The End
// callback then sets CurrAction to 24 and delays entry 0 by 1 s.
TEST(WarriorAttack, HitsOnItsFrameOnceAndGoesOnCooldown) {
    struct Row {
        std::uint8_t side;
        std::uint32_t hitFrame;
    } rows[] = {{0, 10}, {1, 11}};
    for (const Row& row : rows) {
        // The opponent is always placed one tile to the right, so the expected facing and clip are
        // the same for both rows.
        const std::uint8_t other = row.side == 0 ? 1 : 0;
        Field f({{row.side, 2, 1}, {other, 3, 1}});
        f.Run(WarriorAttackStart);
        EXPECT_TRUE(f.ais[0].IsInAction);
        EXPECT_EQ(f.ais[0].CurrAction, 1);
        EXPECT_EQ(f.ais[0].Target, f.query.entities[1]);
        EXPECT_EQ(f.characters[0].Direction, 3) << "faces the target on the right";
        EXPECT_STREQ(f.sprites[0].currentClip, "ATTACKING RIGHT");
        EXPECT_FLOAT_EQ(f.ais[0].TotalTimer, 1.0f);
        // One frame short of the hit frame: no damage may be published yet.
        f.sprites[0].currentFrame = row.hitFrame - 1;
        f.Run(WarriorAttackUpdate);
        EXPECT_TRUE(f.probe.hits.empty()) << "side " << int(row.side);
        f.sprites[0].currentFrame = row.hitFrame;
        f.Run(WarriorAttackUpdate);
        // A later frame must not add a second hit, which shows the update remembers that it
        // already struck.
        f.sprites[0].currentFrame = row.hitFrame + 1;
        f.Run(WarriorAttackUpdate);
        ASSERT_EQ(f.probe.hits.size(), 1u) << "one hit per attack";
        EXPECT_EQ(f.probe.hits[0].first, f.query.entities[1]);
        EXPECT_EQ(f.probe.hits[0].second, 5) << "10 x 10 / (10 + 10)";
        EXPECT_EQ(f.probe.sounds.front(), "SWORD_GEN-HDF-22291-converted");
        f.Run(WarriorAttackEnd);
        EXPECT_EQ(f.ais[0].CurrAction, 24);
        EXPECT_TRUE(f.lists[0].Actions[0].delayed);
        EXPECT_FLOAT_EQ(f.lists[0].Actions[0].timer, 1.0f);
    }
}

// The target's grid position is edited after Start, so on the hit frame it is no longer adjacent.
// The update must spawn exactly one text entity reading "Miss", rising with y direction 75, and
// must still set HasAttacked so the attack does not retry.
TEST(WarriorAttack, ATargetThatSteppedAwayGetsAMissAndNoDamage) {
    Field f({{0, 2, 1}, {1, 3, 1}});
    f.Run(WarriorAttackStart);
    f.grids[1].XPos = 5; // walked off
    f.sprites[0].currentFrame = 10;
    f.Run(WarriorAttackUpdate);
    EXPECT_TRUE(f.probe.hits.empty());
    EXPECT_TRUE(f.ais[0].HasAttacked);
    // Only entities with both Font and DamageUIData are counted, which picks out the damage text
    // created by the miss.
    EntityQuery texts{MakeComponentType<Font>(), MakeComponentType<DamageUIData>()};
    f.entities.FillQuery(texts);
    ASSERT_EQ(texts.GetEntities().size(), 1u);
    const Font& font = f.entities.GetComponent<Font>(texts.GetEntities()[0]);
    EXPECT_STREQ(font.text, "Miss");
    EXPECT_FLOAT_EQ(f.entities.GetComponent<DamageUIData>(texts.GetEntities()[0]).Direction.y, 75.0f);
}

// Unit 2 stands below unit 0 and is marked, so Strike must pick it over unit 1 on the right. The
// hit lands on frame 21 with the strike attack of 30 against defence 10: 900 / 40 = 22.5,
// truncated to 22. End must put the basic list back with entry 0 (action 1) delayed.
TEST(WarriorStrike, RollsWithThreeTimesTheAttackAndRestoresTheBasicList) {
    Field f({{0, 2, 1}, {1, 3, 1}, {1, 2, 2}});
    f.lists[0] = StrikePreset();
    f.ais[0].SpecialTarget = f.query.entities[2];
    f.Run(WarriorStrikeStart);
    EXPECT_EQ(f.ais[0].Target, f.query.entities[2]) << "the marked enemy when adjacent";
    f.sprites[0].currentFrame = 21;
    f.Run(WarriorStrikeUpdate);
    ASSERT_EQ(f.probe.hits.size(), 1u);
    EXPECT_EQ(f.probe.hits[0].second, 22) << "30 x 30 / 40 truncated";
    f.Run(WarriorStrikeEnd);
    EXPECT_EQ(f.lists[0].Actions[0].action, 1);
    EXPECT_TRUE(f.lists[0].Actions[0].delayed);
}

// A move changes the grid position at Start, not at End: (0,1) becomes (1,1) at once, with a 0.5 s
// timer. The new tile is marked 0 and the old one 2. A queued command shows the visual slide is
// deferred to the command buffer.
TEST(WarriorMove, StepsOneTileAndReservesIt) {
    Field f({{0, 0, 1}, {1, 4, 1}});
    f.Run(WarriorMoveToTargetStart);
    EXPECT_TRUE(f.ais[0].IsInAction);
    EXPECT_EQ(f.grids[0].XPos, 1);
    EXPECT_EQ(f.grids[0].YPos, 1);
    EXPECT_FLOAT_EQ(f.ais[0].TotalTimer, 0.5f);
    EXPECT_EQ(f.board.FindTile(1, 1)->FractionType, 0);
    EXPECT_EQ(f.board.FindTile(0, 1)->FractionType, 2);
    EXPECT_FALSE(f.commands.Empty());
    EXPECT_STREQ(f.sprites[0].currentClip, "MOVING RIGHT");
    // A second step the same way keeps the running clip.
    f.Run(WarriorMoveToTargetEnd);
    f.sprites[0].currentFrame = 3;
    f.Run(WarriorMoveToTargetStart);
    EXPECT_EQ(f.sprites[0].currentFrame, 3u);
}

// With no opponent on the board, Start must leave the unit untouched and queue nothing. With the
// opponent unreachable, the unit stays out of action, records action 0 as previous, and delays
// entry 0 by 1 s while leaving entry 2 free.
TEST(WarriorMove, NoOpponentChangesNothingAndNoPathCoolsDown) {
    Field alone({{0, 0, 1}});
    alone.Run(WarriorMoveToTargetStart);
    EXPECT_FALSE(alone.ais[0].IsInAction);
    EXPECT_EQ(alone.ais[0].TotalTimer, 0.0f);
    EXPECT_EQ(alone.grids[0].XPos, 0);
    EXPECT_TRUE(alone.commands.Empty());

    // An enemy walled in by rocks: no path.
    Field f({{0, 0, 0}, {1, 5, 2}});
    // Filling column 3 in all three rows cuts the board in two, so no route exists from columns 0
    // to 2 into columns 4 to 5.
    for (std::int32_t y = 0; y < 3; ++y)
        f.board.SetTerrain(3, y, 0, 1, 1);
    f.Run(WarriorMoveToTargetStart);
    EXPECT_FALSE(f.ais[0].IsInAction);
    EXPECT_EQ(f.ais[0].PrevAction, 0);
    EXPECT_TRUE(f.lists[0].Actions[0].delayed);
    EXPECT_FLOAT_EQ(f.lists[0].Actions[0].timer, 1.0f);
    EXPECT_FALSE(f.lists[0].Actions[2].delayed) << "Idle stays free";
}

TEST(Stun, StunsForTheTimerLessAHundredthAndFreesTheList) {
    Field f({{0, 0, 0}});
    f.lists[0].Actions[0].delayed = true;
    f.lists[0].Actions[0].timer = 2.0f;
    f.lists[0].Actions[1] = ActionListEntry(9, 15, true, false, 3.0f);
    f.Run(StunStart);
    EXPECT_FLOAT_EQ(f.ais[0].TotalTimer, 2.99f);
    EXPECT_FALSE(f.sprites[0].playing);
    f.Run(StunEnd);
    EXPECT_TRUE(f.sprites[0].playing);
    EXPECT_EQ(f.lists[0].Actions[1].action, 2) << "later entries moved up";
    EXPECT_FALSE(f.lists[0].Actions[0].delayed);
    EXPECT_EQ(f.ais[0].PrevAction, 9);
}

// CooldownAllButIdle delays everything except entry 2, while CooldownAll delays entry 2 too but
// skips the empty entry 3. ResetActionList clears the delays. AddAction fills the first empty slot
// and returns its index, 3. FilterOfAction gives 0 for action 1 and 15 for action 12, which
// FindActionEntry shows is absent.
TEST(ActionListOps, EditsAndLookups) {
    ActionList list = EnemyWarriorPreset();
    CooldownAllButIdle(list, 1.0f);
    EXPECT_TRUE(list.Actions[0].delayed);
    EXPECT_FALSE(list.Actions[2].delayed);
    CooldownAll(list, 2.0f);
    EXPECT_TRUE(list.Actions[2].delayed);
    EXPECT_FALSE(list.Actions[3].delayed) << "empty entries stay untouched";
    ResetActionList(list);
    EXPECT_FALSE(list.Actions[2].delayed);
    EXPECT_EQ(AddAction(list, 9), std::optional<std::size_t>(3));
    EXPECT_EQ(FilterOfAction(list, 1), 0);
    EXPECT_EQ(FilterOfAction(list, 12), 15);
    EXPECT_FALSE(FindActionEntry(list, 12).has_value());
    // Slot 9 holds action 8 before RemoveStunEntry. The removal shifts entries after the removed
    // one up by one, so slot 8 takes slot 9's action while slot 9 keeps its own.
    list.Actions[9] = ActionListEntry(8, 1, true, false, 0.0f);
    RemoveStunEntry(list);
    EXPECT_EQ(list.Actions[3].action, 24);
    EXPECT_EQ(list.Actions[8].action, 8) << "the tenth entry copied into the ninth";
    EXPECT_EQ(list.Actions[9].action, 8);
}

} // namespace

namespace {

// Crossbow men share the fixture: class 2 and a range.
void MakeRangers(Field& f, std::int32_t range) {
    // Every unit, opponents included, becomes class 2 with the crossbow list and the same range,
    // so both sides of a test are rangers.
    for (std::size_t i = 0; i < f.characters.size(); ++i) {
        f.characters[i].ClassType = 2;
        f.stats[i].Range = range;
        f.lists[i] = EnemyCrossbowManPreset();
    }
}

// With range 2 and the target at (2,2), each row checks only the first step toward the chosen
// firing tile in the target's row. An equal distance picks the right end. A nearer end wins. An
// end held by a side-0 unit sends the ranger the other way.
TEST(CrossbowManMove, FiringTileNearerEndRightOnTieOtherSideWhenTaken) {
    struct Row {
        const char* name;
        std::int32_t ownX, ownY;
        bool takeRight;
        std::int32_t stepX, stepY; // the first step taken
    } rows[] = {
        {"tie: the right end", 2, 0, false, 2, 1},     // ends (0,2) and (4,2), both 4 away via row 1
        {"nearer left end", 0, 0, false, 0, 1},        // (0,2) is nearer
        {"right taken: left", 4, 0, true, 3, 0},       // (4,2) held by a player: go left
    };
    for (const Row& row : rows) {
        // The optional third unit is a side-0 unit standing on the right firing tile (4,2), which
        // makes that tile unavailable.
        std::vector<Spec> specs{{0, row.ownX, row.ownY}, {1, 2, 2}};
        if (row.takeRight)
            specs.push_back({0, 4, 2});
        Field f(specs);
        MakeRangers(f, 2);
        f.Run(CrossbowManMoveToTargetStart);
        EXPECT_TRUE(f.ais[0].IsInAction) << row.name;
        EXPECT_EQ(f.grids[0].XPos, row.stepX) << row.name;
        EXPECT_EQ(f.grids[0].YPos, row.stepY) << row.name;
    }
}

TEST(CrossbowManAttack, ShootsOnceFromItsFrameWithTheLaunchOffset) {
    // damage starts at -1 so the test can tell "no shot yet" apart from any real damage value.
    struct Shot {
        KMFLOAT3 from;
        std::int32_t damage;
        void On(EVENT::ShootProjectile* e) {
            from = e->StartPosition;
            damage = e->Damage;
        }
    } shot{{0, 0, 0}, -1};
    Field f({{0, 1, 1}, {1, 3, 1}});
    MakeRangers(f, 3);
    f.events.Subscribe(&shot, &Shot::On);
    f.Run(CrossbowManAttackStart);
    EXPECT_EQ(f.characters[0].Direction, 3);
    // Frame 14 must not fire and frame 15 must. The player ranger's shot then starts 120 units
    // right of its own transform, matching its rightward facing.
    f.sprites[0].currentFrame = 14;
    f.Run(CrossbowManAttackUpdate);
    EXPECT_EQ(shot.damage, -1);
    f.sprites[0].currentFrame = 15;
    f.Run(CrossbowManAttackUpdate);
    EXPECT_EQ(shot.damage, 5);
    EXPECT_FLOAT_EQ(shot.from.x, f.transforms[0].position.x + 120.0f);
    EXPECT_EQ(f.probe.sounds.back(), "RangerAutoAttack");
    // Unlike the warrior, End leaves entry 0 free, so the ranger can attack again at once.
    f.Run(CrossbowManAttackEnd);
    EXPECT_FALSE(f.lists[0].Actions[0].delayed) << "the ranger's attack has no cooldown";
}

// The only opponent is flagged dead, so Snipe Start gives up immediately. It records 16 as the
// previous action, swaps in the basic crossbow list, and plays no sound.
TEST(CrossbowManSnipe, WithoutOpponentsTheBasicListComesBackAtOnce) {
    Field f({{0, 1, 1}, {1, 3, 1}});
    MakeRangers(f, 3);
    f.ais[1].IsDead = true;
    f.lists[0] = SnipePreset();
    f.Run(CrossbowManSnipeStart);
    EXPECT_FALSE(f.ais[0].IsInAction);
    EXPECT_EQ(f.ais[0].PrevAction, 16);
    EXPECT_EQ(f.lists[0].Actions, EnemyCrossbowManPreset().Actions);
    EXPECT_TRUE(f.probe.sounds.empty());
}

} // namespace

namespace {

// Copies each summon event so its column, row, class type and effect id can be checked after the
// run.
struct Summons {
    std::vector<EVENT::SummonEnemy> seen;
    void On(EVENT::SummonEnemy* e) { seen.push_back(*e); }
};
// Records the target and amount of each heal event.
struct Heals {
    std::vector<std::pair<Entity, std::int32_t>> seen;
    void On(EVENT::InflictHeal* e) { seen.emplace_back(e->target, e->amount); }
};

// Turns one unit into a class-1 healer with magic attack 10 and range 3. The other units keep the
// warrior setup.
void MakeHealer(Field& f, std::uint64_t i) {
    f.characters[i].ClassType = 1;
    f.stats[i].MagAtt = 10.0f;
    f.stats[i].Range = 3;
    f.lists[i] = EnemyHealerPreset();
}

// The healer has no ally of its own side, so it targets itself and keeps its existing facing of 1.
// The heal on frame 20 is 10 x 10 / 11 = 9.09, truncated to 9.
TEST(HealerHeal, ALoneHealerHealsItselfWithoutTurning) {
    Field f({{1, 2, 1}, {0, 5, 1}});
    MakeHealer(f, 0);
    Heals heals;
    f.events.Subscribe(&heals, &Heals::On);
    f.characters[0].Direction = 1;
    f.Run(HealerHealStart);
    EXPECT_EQ(f.ais[0].Target, f.query.entities[0]);
    EXPECT_EQ(f.characters[0].Direction, 1);
    f.sprites[0].currentFrame = 20;
    f.Run(HealerHealUpdate);
    ASSERT_EQ(heals.seen.size(), 1u);
    EXPECT_EQ(heals.seen[0].second, 9) << "10 x 10 / 11";
    EXPECT_EQ(f.probe.sounds.back(), "BossHeal");
}

// The scoped seed source and the reseed make the summon draws repeatable. The 300 fields share one
// random sequence, since the reseed happens once before the loop. Each run must summon exactly
// once, even with the update repeated, on a tile in a straight line from the side-0 ranger at
// (2,1). Across the runs three class types appear, and type 3 falls between 70 and 130 of the 300.
TEST(HealerSummon, SeededKindsAndNothingWithoutAPlayerUnit) {
    FixedSeedSource seeds(11);
    ScopedSeedSource scope(seeds);
    ReseedSummonRandom();
    std::map<int, int> kinds;
    for (int i = 0; i < 300; ++i) {
        Field f({{1, 5, 2}, {0, 2, 1}, {0, 0, 0}}); // the ranger (unit 1) anchors
        MakeHealer(f, 0);
        f.characters[1].ClassType = 2;
        Summons summons;
        f.events.Subscribe(&summons, &Summons::On);
        f.Run(HealerSummonStart);
        f.sprites[0].currentFrame = 15;
        f.Run(HealerSummonUpdate);
        f.Run(HealerSummonUpdate);
        ASSERT_EQ(summons.seen.size(), 1u);
        const EVENT::SummonEnemy& s = summons.seen[0];
        EXPECT_TRUE(s.column == 2 || s.row == 1) << "in a straight line from the ranger";
        ++kinds[s.classType];
    }
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_GT(kinds[3], 70);
    EXPECT_LT(kinds[3], 130);

    // Both units are side 1 here, so there is no anchor. The update marks the action done without
    // summoning, and End puts action 17 on a 20 s cooldown.
    Field none({{1, 5, 2}, {1, 2, 2}});
    MakeHealer(none, 0);
    Summons summons;
    none.events.Subscribe(&summons, &Summons::On);
    none.Run(HealerSummonStart);
    none.sprites[0].currentFrame = 15;
    none.Run(HealerSummonUpdate);
    EXPECT_TRUE(summons.seen.empty());
    EXPECT_TRUE(none.ais[0].HasAttacked);
    none.Run(HealerSummonEnd);
    EXPECT_EQ(none.ais[0].PrevAction, 17);
    const auto entry = FindActionEntry(none.lists[0], 17);
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(none.lists[0].Actions[*entry].delayed);
    EXPECT_FLOAT_EQ(none.lists[0].Actions[*entry].timer, 20.0f);
}

} // namespace

namespace {

// Turns one unit into class-3 cavalry with the cavalry list. Units without this call stay
// warriors.
void MakeCavalry(Field& f, std::uint64_t i) {
    f.characters[i].ClassType = 3;
    f.lists[i] = EnemyCavalryPreset();
}

// Returns -1 when the action has no entry, so a missing entry cannot pass as a zero timer.
float TimerOf(const ActionList& list, std::uint8_t action) {
    const auto entry = FindActionEntry(list, action);
    return entry ? list.Actions[*entry].timer : -1.0f;
}

// With an allied unit 2 present, End sets actions 0 and 1 to 5 x 0.5 + 1.0 = 3.5 s and actions 6
// and 7 to 3 x 0.5 = 1.5 s. Without an ally, action 1 gets 2 s, and any entry for actions 5, 6 or
// 7 is left inactive. Only the entries found are checked.
TEST(CavalryPlans, AttackCooldownsWithCompanyAndAlone) {
    // With company: walk and attack wait 5 walks + 1 attack; charges 3 walks.
    Field f({{1, 2, 1}, {0, 3, 1}, {1, 0, 0}});
    MakeCavalry(f, 0);
    f.Run(CavalryAttackStart);
    f.Run(CavalryAttackEnd);
    EXPECT_FLOAT_EQ(TimerOf(f.lists[0], 1), 0.5f * 5 + 1.0f);
    EXPECT_FLOAT_EQ(TimerOf(f.lists[0], 0), 0.5f * 5 + 1.0f);
    EXPECT_FLOAT_EQ(TimerOf(f.lists[0], 6), 1.5f);
    EXPECT_FLOAT_EQ(TimerOf(f.lists[0], 7), 1.5f);

    // Alone: charges and move away are switched off.
    Field lone({{1, 2, 1}, {0, 3, 1}});
    MakeCavalry(lone, 0);
    lone.Run(CavalryAttackStart);
    lone.Run(CavalryAttackEnd);
    EXPECT_FLOAT_EQ(TimerOf(lone.lists[0], 1), 2.0f);
    for (std::uint8_t action : {5, 6, 7}) {
        const auto entry = FindActionEntry(lone.lists[0], action);
        if (entry) {
            EXPECT_FALSE(lone.lists[0].Actions[*entry].active) << int(action);
        }
    }
}

// The opponent is walled off, so Charge Start still enters the action for 0.25 s but stays on
// (0,0). While the opponent lives, End puts actions 0 and 1 on 10 s. Once the opponent is dead,
// End clears every delay in the list.
TEST(CavalryPlans, ChargeWithoutPathStandsThenCoolsDownOrClears) {
    Field f({{1, 0, 0}, {0, 5, 2}});
    MakeCavalry(f, 0);
    for (std::int32_t y = 0; y < 3; ++y)
        f.board.SetTerrain(3, y, 0, 1, 1);
    f.Run(CavalryChargeStart);
    EXPECT_TRUE(f.ais[0].IsInAction);
    EXPECT_FLOAT_EQ(f.ais[0].TotalTimer, 0.25f);
    EXPECT_EQ(f.grids[0].XPos, 0);
    f.Run(CavalryChargeEnd);
    EXPECT_FLOAT_EQ(TimerOf(f.lists[0], 1), 10.0f);
    EXPECT_FLOAT_EQ(TimerOf(f.lists[0], 0), 10.0f);
    // The last opponent gone: every cooldown cleared.
    f.ais[1].IsDead = true;
    f.Run(CavalryChargeEnd);
    for (const ActionListEntry& entry : f.lists[0].Actions)
        EXPECT_FALSE(entry.delayed);
}

// Without an ally the retreat does not start and queues nothing. With one, the ally (unit 2)
// becomes the target and is still the target after End, so consecutive retreats head for the same
// ally.
TEST(CavalryMoveAway, KeepsItsAnchorAndDoesNothingWithoutAlly) {
    Field alone({{1, 2, 1}, {0, 4, 1}});
    MakeCavalry(alone, 0);
    alone.Run(CavalryMoveAwayStart);
    EXPECT_FALSE(alone.ais[0].IsInAction);
    EXPECT_TRUE(alone.commands.Empty());

    Field f({{1, 2, 1}, {0, 3, 1}, {1, 0, 1}});
    MakeCavalry(f, 0);
    f.Run(CavalryMoveAwayStart);
    EXPECT_TRUE(f.ais[0].IsInAction);
    EXPECT_EQ(f.ais[0].Target, f.query.entities[2]);
    f.Run(CavalryMoveAwayEnd);
    EXPECT_EQ(f.ais[0].Target, f.query.entities[2]) << "the retreat goes on toward the same ally";
}

} // namespace

namespace {

// Gives the boss a two-entry list holding only actions 1 and 19, neither delayed, in place of the
// warrior list.
void MakeBoss(Field& f, std::uint64_t i) {
    f.characters[i].ClassType = 4;
    f.lists[i] = ActionList{};
    f.lists[i].Actions[0] = ActionListEntry(1, 13, true, false, 0.0f);
    f.lists[i].Actions[1] = ActionListEntry(19, 13, true, false, 0.0f);
}

// Running every frame from 0 to 25 must publish exactly three hits and mark the action done. End
// then sets a 7 s timer on entry 1 (action 19).
TEST(BossTripleStab, ThreeStabsOnFrames11To19AndWaitsForAVanishedTarget) {
    Field f({{1, 2, 1}, {0, 3, 1}});
    MakeBoss(f, 0);
    f.Run(BossTripleStabStart);
    EXPECT_EQ(f.ais[0].CurrAction, 19);
    EXPECT_STREQ(f.sprites[0].currentClip, "TRIPLE_STAB RIGHT");
    for (std::uint32_t frame = 0; frame < 26; ++frame) {
        f.sprites[0].currentFrame = frame;
        f.Run(BossTripleStabUpdate);
    }
    EXPECT_EQ(f.probe.hits.size(), 3u);
    EXPECT_TRUE(f.ais[0].HasAttacked);
    f.Run(BossTripleStabEnd);
    EXPECT_FLOAT_EQ(f.lists[0].Actions[1].timer, 7.0f);

    // The target leaves the board after the first stab: the rest wait.
    Field g({{1, 2, 1}, {0, 3, 1}});
    MakeBoss(g, 0);
    g.Run(BossTripleStabStart);
    g.sprites[0].currentFrame = 11;
    g.Run(BossTripleStabUpdate);
    // Replacing unit 1's entity in the query with one that matches no unit makes the boss's target
    // vanish after the first stab. The remaining stabs publish nothing, and HasAttacked stays
    // false so the action is not treated as finished.
    g.query.entities[1] = Entity{99, 0};
    for (std::uint32_t frame = 12; frame < 26; ++frame) {
        g.sprites[0].currentFrame = frame;
        g.Run(BossTripleStabUpdate);
    }
    EXPECT_EQ(g.probe.hits.size(), 1u);
    EXPECT_FALSE(g.ais[0].HasAttacked);
}

// Units 1, 2 and 4 are side 0, with unit 4 flagged dead, and unit 3 is side 1. Exactly one spear
// of damage 50 must go to each side-0 unit in query order, the dead one included. The second
// update adds none.
TEST(BossRainOfSpears, OneSpearOfFiftyPerPlayerUnitDyingOnesIncluded) {
    struct Spears {
        std::vector<Entity> targets;
        void On(EVENT::ShootSpear* e) {
            EXPECT_EQ(e->Damage, 50);
            targets.push_back(e->TargetEntity);
        }
    } spears;
    Field f({{1, 5, 1}, {0, 0, 0}, {0, 1, 1}, {1, 4, 1}, {0, 2, 2}});
    MakeBoss(f, 0);
    f.ais[4].IsDead = true;
    f.events.Subscribe(&spears, &Spears::On);
    f.Run(BossRainOfSpearsStart);
    f.sprites[0].currentFrame = 12;
    f.Run(BossRainOfSpearsUpdate);
    f.Run(BossRainOfSpearsUpdate);
    EXPECT_EQ(spears.targets,
              (std::vector<Entity>{f.query.entities[1], f.query.entities[2], f.query.entities[4]}));
}

// The sound plays at Start. Frame 17 raises nothing. Frame 18 publishes a single terrain event of
// kind 2 and weight 255, centred on the boss's own tile (2,1).
TEST(BossFloorSpike, RaisesSpikesAroundItsOwnTileFromFrame18) {
    struct Terrain {
        std::vector<EVENT::CreateTerrain> seen;
        void On(EVENT::CreateTerrain* e) { seen.push_back(*e); }
    } terrain;
    Field f({{1, 2, 1}, {0, 3, 1}});
    MakeBoss(f, 0);
    f.events.Subscribe(&terrain, &Terrain::On);
    f.Run(BossFloorSpikeStart);
    EXPECT_EQ(f.probe.sounds.back(), "SpikeAttack");
    f.sprites[0].currentFrame = 17;
    f.Run(BossFloorSpikeUpdate);
    EXPECT_TRUE(terrain.seen.empty());
    f.sprites[0].currentFrame = 18;
    f.Run(BossFloorSpikeUpdate);
    ASSERT_EQ(terrain.seen.size(), 1u);
    EXPECT_EQ(terrain.seen[0].kind, 2);
    EXPECT_EQ(terrain.seen[0].column, 2);
    EXPECT_EQ(terrain.seen[0].row, 1);
    EXPECT_EQ(terrain.seen[0].weight, 255);
}

// Without the release flag, the update leaves the sprite playing, End keeps action 22 in the list,
// and a second Start continues at frame 24. Once HasAttacked is set, the update pins frame 25 and
// stops the sprite. End then swaps in the idle list and resumes playback on the "IDLE UP" clip.
TEST(BossBattleStart, LoopsUntilReleasedThenIdles) {
    Field f({{1, 2, 1}});
    MakeBoss(f, 0);
    f.lists[0] = ActionList{};
    f.lists[0].Actions[0] = ActionListEntry(22, 15, true, false, 0.0f);
    f.Run(BossBattleStartStart);
    f.sprites[0].currentFrame = 24;
    f.Run(BossBattleStartUpdate);
    EXPECT_TRUE(f.sprites[0].playing) << "not held before the release";
    f.Run(BossBattleStartEnd);
    EXPECT_EQ(f.lists[0].Actions[0].action, 22) << "still posing";
    f.Run(BossBattleStartStart);
    EXPECT_EQ(f.sprites[0].currentFrame, 24u) << "a restart keeps the running clip";
    f.ais[0].HasAttacked = true; // the intro releases the boss
    f.Run(BossBattleStartUpdate);
    EXPECT_FALSE(f.sprites[0].playing);
    EXPECT_EQ(f.sprites[0].currentFrame, 25u);
    f.Run(BossBattleStartEnd);
    EXPECT_EQ(f.lists[0].Actions, IdlePreset().Actions);
    EXPECT_TRUE(f.sprites[0].playing);
    EXPECT_STREQ(f.sprites[0].currentClip, "IDLE UP");
}

} // namespace

namespace {

// Copies each follow-effect event so all of its fields can be compared after Start.
struct EffectProbe {
    std::vector<EVENT::EffectsFollowEvent> effects;
    void OnEffect(EVENT::EffectsFollowEvent* e) { effects.push_back(*e); }
};

// The Death of every class, side and facing: the effect that follows the
// corpse (offset, variant, scale), the sound, the length, the last frame and
// the flags left at the end. The unit's grid YOffset is 30 throughout.
TEST(Death, EachClassSideAndFacingGetsItsEffectSoundLengthAndLastFrame) {
    using Callback = Field::Callback;
    // The start, update and end callbacks of one class's death, run in that order for each row.
    struct Callbacks {
        Callback start, update, end;
    };
    // Impaler units use the boss death callbacks; the other classes use their own.
    const std::map<ClassType, Callbacks> callbacks = {
        {ClassType::Warrior, {WarriorDeathStart, WarriorDeathUpdate, WarriorDeathEnd}},
        {ClassType::CrossbowMan, {CrossbowManDeathStart, CrossbowManDeathUpdate, CrossbowManDeathEnd}},
        {ClassType::Healer, {HealerDeathStart, HealerDeathUpdate, HealerDeathEnd}},
        {ClassType::Cavalry, {CavalryDeathStart, CavalryDeathUpdate, CavalryDeathEnd}},
        {ClassType::Impaler, {BossDeathStart, BossDeathUpdate, BossDeathEnd}},
    };
    constexpr auto R = ToByte(Direction::Right), L = ToByte(Direction::Left), U = ToByte(Direction::Up),
                   D = ToByte(Direction::Down);
    // ox and oy are the expected effect offset, variant and scale its look, length is multiplied
    // by Speed to give TotalTimer, and lastFrame is the frame the corpse is pinned to.
    struct Row {
        ClassType type;
        std::uint8_t side, facing;
        float ox, oy;
        std::uint8_t variant;
        float scale, length;
        std::uint32_t lastFrame;
        const char* sound;
    } rows[] = {
        // The enemy warrior and crossbow man stand 20 above their feet.
        {ClassType::Warrior, 1, R, -40, -10, 3, 200, 1.5f, 15, "MaleDeath-converted"},
        {ClassType::Warrior, 1, L, 40, -10, 2, 200, 1.5f, 15, "MaleDeath-converted"},
        {ClassType::Warrior, 1, U, 40, -10, 2, 200, 1.5f, 15, "MaleDeath-converted"},
        {ClassType::CrossbowMan, 1, R, -40, -10, 3, 200, 1.5f, 14, "MaleDeath-converted"},
        // The player's: left is (40, -YOffset) with 2, every other facing
        // (-40, -YOffset) with the facing as the variant.
        {ClassType::Warrior, 0, L, 40, -30, 2, 200, 1.5f, 15, "MaleDeath-converted"},
        {ClassType::Warrior, 0, R, -40, -30, 3, 200, 1.5f, 15, "MaleDeath-converted"},
        {ClassType::Warrior, 0, U, -40, -30, 0, 200, 1.5f, 15, "MaleDeath-converted"},
        {ClassType::CrossbowMan, 0, D, -40, -30, 1, 200, 1.5f, 14, "MaleDeath-converted"},
        {ClassType::Healer, 1, R, -40, -10, 3, 200, 4.0f, 37, "MaleDeath-converted"},
        {ClassType::Healer, 0, L, 40, -10, 2, 200, 4.0f, 37, "MaleDeath-converted"},
        {ClassType::Cavalry, 1, R, -40, -30, 3, 220, 1.5f, 25, "CalvalryDeath"},
        {ClassType::Cavalry, 0, U, 40, -30, 2, 220, 1.5f, 25, "CalvalryDeath"},
        {ClassType::Impaler, 1, R, -40, -10, 3, 200, 1.5f, 25, "DraskDead"},
        {ClassType::Impaler, 1, L, 40, -10, 2, 200, 1.5f, 25, "DraskDead"},
    };
    // Each row gets a fresh one-unit board at (2,1) with YOffset 30 and Speed 2, so TotalTimer
    // must be 2 x length; for the healer that is 2 x 4.0 = 8 s. Target is set to the unit itself,
    // so the test can see Start clear it while the effect still follows the unit.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(ClassTypeNames[ToByte(row.type)]) + " side " + std::to_string(row.side) +
                     " facing " + std::to_string(row.facing));
        Field f({{row.side, 2, 1}});
        EffectProbe effects;
        f.events.Subscribe(&effects, &EffectProbe::OnEffect);
        f.characters[0].ClassType = ToByte(row.type);
        f.characters[0].Direction = row.facing;
        f.grids[0].YOffset = 30.0f;
        f.movements[0].Speed = 2.0f;
        f.ais[0].Target = f.query.entities[0];
        f.transforms[0].position = {250.0f, 150.0f, -0.5f};
        const Callbacks& c = callbacks.at(row.type);

        // Start must publish one effect only, play one sound only, set the active, in-action and
        // dead flags, and free tile (2,1) on the board.
        f.Run(c.start);
        ASSERT_EQ(effects.effects.size(), 1u);
        const EVENT::EffectsFollowEvent& e = effects.effects[0];
        EXPECT_EQ(e.EffectID, 2);
        EXPECT_EQ(e.Variant, row.variant);
        EXPECT_EQ(e.Offset, (KMFLOAT3{row.ox, row.oy, -0.01f}));
        EXPECT_EQ(e.Scale, (KMFLOAT3{row.scale, row.scale, 1.0f}));
        EXPECT_EQ(e.Rotation, (KMFLOAT3{0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(e.Position, (KMFLOAT3{250.0f, 150.0f, -0.5f}));
        EXPECT_FLOAT_EQ(e.LifeTime, 900.0f);
        EXPECT_EQ(e.Target, f.query.entities[0]);
        EXPECT_EQ(f.probe.sounds, std::vector<std::string>{row.sound});
        const AIData& ai = f.ais[0];
        EXPECT_TRUE(ai.IsActive && ai.IsInAction && ai.IsDead);
        EXPECT_FALSE(ai.HasAttacked);
        EXPECT_EQ(ai.CurrAction, ToByte(ActionType::Death));
        EXPECT_FLOAT_EQ(ai.TotalTimer, 2.0f * row.length) << "Speed x k";
        EXPECT_EQ(ai.Target, InvalidEntity);
        EXPECT_TRUE(f.sprites[0].playing);
        EXPECT_EQ(f.board.FindTile(2, 1)->FractionType, ToByte(FractionType::NoFraction)) << "the tile is freed";

        // The corpse keeps its last frame once the strip is nearly through.
        f.sprites[0].currentFrame = row.lastFrame - 2;
        f.Run(c.update);
        EXPECT_EQ(f.sprites[0].currentFrame, row.lastFrame - 2);
        EXPECT_TRUE(f.sprites[0].playing);
        f.sprites[0].currentFrame = row.lastFrame - 1;
        f.Run(c.update);
        EXPECT_EQ(f.sprites[0].currentFrame, row.lastFrame);
        EXPECT_FALSE(f.sprites[0].playing);

        // The frame and playing flag are scrambled before End, to show that End itself pins the
        // last frame and stops the sprite. End also zeroes the timers, clears the target and
        // leaves the unit dead but inactive.
        f.sprites[0].currentFrame = 3;
        f.sprites[0].playing = true;
        f.Run(c.end);
        EXPECT_EQ(f.sprites[0].currentFrame, row.lastFrame);
        EXPECT_FALSE(f.sprites[0].playing);
        EXPECT_TRUE(f.ais[0].IsDead);
        EXPECT_FALSE(f.ais[0].IsActive || f.ais[0].IsInAction || f.ais[0].HasAttacked);
        EXPECT_EQ(f.ais[0].PrevAction, ToByte(ActionType::Death));
        EXPECT_EQ(f.ais[0].CurrAction, ToByte(ActionType::Invalid));
        EXPECT_EQ(f.ais[0].TotalTimer, 0.0f);
        EXPECT_EQ(f.ais[0].ElapsedTime, 0.0f);
        EXPECT_EQ(f.ais[0].Target, InvalidEntity);
    }
}

} // namespace

namespace {

// Copies each projectile event for checking after the run.
struct Shots {
    std::vector<EVENT::ShootProjectile> seen;
    void On(EVENT::ShootProjectile* e) { seen.push_back(*e); }
};

// Rally and Taunt: one clip for Speed seconds, then the basic warrior list.
TEST(WarriorRallyAndTaunt, PlayTheirClipForSpeedSecondsThenPutTheBasicListBack) {
    // Both rows face left with Speed 1.5, so the clip ends in LEFT and TotalTimer is 1.5 s. Start
    // clears the target but leaves the special list in place until End. End restores the basic
    // warrior list, and no damage is ever published.
    const struct Row {
        const char* name;
        Field::Callback start, end;
        ActionList (*preset)();
        std::uint8_t action;
        const char* clip;
    } rows[] = {
        {"Rally", WarriorRallyStart, WarriorRallyEnd, RallyPreset, 10, "RALLY LEFT"},
        {"Taunt", WarriorTauntStart, WarriorTauntEnd, TauntPreset, 11, "TAUNT LEFT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Field f({{0, 2, 1}, {1, 3, 1}});
        f.lists[0] = row.preset();
        f.movements[0].Speed = 1.5f;
        f.characters[0].Direction = ToByte(Direction::Left);
        f.ais[0].Target = f.query.entities[1];
        f.Run(row.start);
        EXPECT_TRUE(f.ais[0].IsInAction);
        EXPECT_EQ(f.ais[0].CurrAction, row.action);
        EXPECT_FLOAT_EQ(f.ais[0].TotalTimer, 1.5f);
        EXPECT_EQ(f.ais[0].Target, InvalidEntity);
        EXPECT_STREQ(f.sprites[0].currentClip, row.clip);
        EXPECT_EQ(f.lists[0].Actions, row.preset().Actions) << "the list waits for the end";
        f.Run(row.end);
        EXPECT_FALSE(f.ais[0].IsInAction);
        EXPECT_EQ(f.ais[0].PrevAction, row.action);
        EXPECT_EQ(f.ais[0].CurrAction, ToByte(ActionType::Invalid));
        EXPECT_EQ(f.lists[0].Actions, EnemyWarriorPreset().Actions);
        EXPECT_TRUE(f.probe.hits.empty());
    }
}

// A marked enemy walled off: the Strike move stays in its action without a
// step and puts nothing on cooldown, so it tries again.
TEST(WarriorStrikeMove, WithoutAPathStaysInTheActionAndCoolsNothingDown) {
    // A wall in column 3 separates the warrior from its marked target. Strike move Start stays in
    // action 13 on (0,1), keeps that tile marked 0, queues no command and delays no entry. End
    // keeps the Strike list, so the move is tried again.
    Field f({{0, 0, 1}, {1, 5, 1}});
    for (std::int32_t y = 0; y < 3; ++y)
        f.board.SetTerrain(3, y, 0, 1, 1);
    f.lists[0] = StrikePreset();
    f.ais[0].SpecialTarget = f.query.entities[1];
    f.Run(WarriorStrikeMoveStart);
    EXPECT_TRUE(f.ais[0].IsInAction);
    EXPECT_EQ(f.ais[0].CurrAction, 13);
    EXPECT_EQ(f.grids[0].XPos, 0);
    EXPECT_EQ(f.grids[0].YPos, 1);
    EXPECT_EQ(f.board.FindTile(0, 1)->FractionType, 0) << "its tile stays held";
    EXPECT_TRUE(f.commands.Empty()) << "no slide";
    for (const ActionListEntry& entry : f.lists[0].Actions)
        EXPECT_FALSE(entry.delayed);
    f.Run(WarriorStrikeMoveEnd);
    EXPECT_EQ(f.ais[0].PrevAction, 13);
    EXPECT_EQ(f.lists[0].Actions, StrikePreset().Actions);

    // Once the wall is gone the next Strike move steps.
    for (std::int32_t y = 0; y < 3; ++y)
        f.board.SetTerrain(3, y, 1, 1, 1);
    f.Run(WarriorStrikeMoveStart);
    EXPECT_EQ(f.grids[0].XPos, 1);
}

// The target's allies stand on both sides of it in its row: no firing tile,
// the ranger walks to the free tile beside the target nearest to itself.
TEST(CrossbowManMove, WithTheTargetsRowBlockedItWalksBesideTheTarget) {
    // The target at (3,1) has allies at (2,1) and (4,1). Its Weight of 1.0 makes it the chosen
    // target over the ally at (2,1). Each Start moves one tile along row 0: (1,0), then (2,0),
    // then (3,0).
    Field f({{0, 0, 0}, {1, 3, 1}, {1, 2, 1}, {1, 4, 1}});
    MakeRangers(f, 2);
    f.stats[1].Weight = 1.0f; // the target, not the nearer ally
    f.Run(CrossbowManMoveToTargetStart);
    EXPECT_TRUE(f.ais[0].IsInAction);
    // Toward (3, 0), below the target.
    EXPECT_EQ(f.grids[0].XPos, 1);
    EXPECT_EQ(f.grids[0].YPos, 0);
    f.Run(CrossbowManMoveToTargetEnd);
    f.Run(CrossbowManMoveToTargetStart);
    f.Run(CrossbowManMoveToTargetEnd);
    f.Run(CrossbowManMoveToTargetStart);
    EXPECT_EQ(f.grids[0].XPos, 3);
    EXPECT_EQ(f.grids[0].YPos, 0);
}

// The enemy ranger shoots from frame 25, its arrow 10 units to the side it faces.
TEST(CrossbowManAttack, TheEnemysShotComesFromFrame25TenUnitsToItsFacingSide) {
    // The side-1 ranger at (2,1) faces and fires toward a player on either side. Frame 24 is
    // silent, and frame 25 fires once even though the update runs twice. The arrow starts 10 units
    // toward the facing side at the same height and aims at the player's transform, with kind 1,
    // arc 1, a 5 s lifetime and damage 5.
    for (const bool targetOnTheRight : {true, false}) {
        SCOPED_TRACE(targetOnTheRight ? "facing right" : "facing left");
        Field f({{1, 2, 1}, {0, targetOnTheRight ? 4 : 0, 1}});
        MakeRangers(f, 3);
        Shots shots;
        f.events.Subscribe(&shots, &Shots::On);
        f.Run(CrossbowManAttackStart);
        EXPECT_EQ(f.characters[0].Direction, ToByte(targetOnTheRight ? Direction::Right : Direction::Left));
        f.sprites[0].currentFrame = 24;
        f.Run(CrossbowManAttackUpdate);
        EXPECT_TRUE(shots.seen.empty());
        f.sprites[0].currentFrame = 25;
        f.Run(CrossbowManAttackUpdate);
        f.Run(CrossbowManAttackUpdate);
        ASSERT_EQ(shots.seen.size(), 1u);
        const EVENT::ShootProjectile& shot = shots.seen[0];
        EXPECT_FLOAT_EQ(shot.StartPosition.x, f.transforms[0].position.x + (targetOnTheRight ? 10.0f : -10.0f));
        EXPECT_FLOAT_EQ(shot.StartPosition.y, f.transforms[0].position.y);
        EXPECT_EQ(shot.TargetPosition, f.transforms[1].position);
        EXPECT_EQ(shot.Kind, 1);
        EXPECT_EQ(shot.Arc, 1);
        EXPECT_FLOAT_EQ(shot.LifeTime, 5.0f);
        EXPECT_EQ(shot.Damage, 5);
    }
}

// A player's Snipe on its marked enemy: one arrow of triple attack from frame
// 10, launched 100 units to the facing side and 30 lower, then the basic list
// with its Attack on cooldown.
TEST(CrossbowManSnipe, FiresOneTripleArrowAtTheMarkedEnemyAndCoolsTheAttackDown) {
    // The marked enemy at (4,1) is chosen over the other one at (3,2). The sound plays once at
    // Start. The arrow leaves on frame 10 with 30 x 30 / 40 = 22.5, truncated to 22, starting 100
    // right and 30 below the ranger. End restores the basic crossbow list, differing only in entry
    // 0 being delayed by 1 s.
    Field f({{0, 1, 1}, {1, 4, 1}, {1, 3, 2}});
    MakeRangers(f, 3);
    Shots shots;
    f.events.Subscribe(&shots, &Shots::On);
    f.lists[0] = SnipePreset();
    f.ais[0].SpecialTarget = f.query.entities[1]; // not the closest
    f.Run(CrossbowManSnipeStart);
    EXPECT_TRUE(f.ais[0].IsInAction);
    EXPECT_EQ(f.ais[0].CurrAction, 16);
    EXPECT_EQ(f.ais[0].Target, f.query.entities[1]);
    EXPECT_EQ(f.characters[0].Direction, ToByte(Direction::Right));
    EXPECT_STREQ(f.sprites[0].currentClip, "SNIPE RIGHT");
    EXPECT_FLOAT_EQ(f.ais[0].TotalTimer, 1.0f);
    EXPECT_EQ(f.probe.sounds, std::vector<std::string>{"RangerSnipe"});
    f.sprites[0].currentFrame = 9;
    f.Run(CrossbowManSnipeUpdate);
    EXPECT_TRUE(shots.seen.empty());
    f.sprites[0].currentFrame = 10;
    f.Run(CrossbowManSnipeUpdate);
    f.Run(CrossbowManSnipeUpdate);
    ASSERT_EQ(shots.seen.size(), 1u);
    EXPECT_EQ(shots.seen[0].Damage, 22) << "30 x 30 / 40 truncated";
    EXPECT_FLOAT_EQ(shots.seen[0].StartPosition.x, f.transforms[0].position.x + 100.0f);
    EXPECT_FLOAT_EQ(shots.seen[0].StartPosition.y, f.transforms[0].position.y - 30.0f);
    EXPECT_EQ(shots.seen[0].TargetPosition, f.transforms[1].position);
    EXPECT_EQ(f.probe.sounds.size(), 1u) << "no sound at the shot";
    f.Run(CrossbowManSnipeEnd);
    EXPECT_EQ(f.ais[0].PrevAction, 16);
    ActionList basic = EnemyCrossbowManPreset();
    ASSERT_EQ(basic.Actions[0].action, 1);
    EXPECT_EQ(f.lists[0].Actions[0].action, 1);
    EXPECT_TRUE(f.lists[0].Actions[0].delayed);
    EXPECT_FLOAT_EQ(f.lists[0].Actions[0].timer, 1.0f);
    for (std::size_t i = 1; i < basic.Actions.size(); ++i)
        EXPECT_EQ(f.lists[0].Actions[i], basic.Actions[i]) << "entry " << i;
}

// Without a player ranger the summon lines start from the first player unit.
TEST(HealerSummon, WithoutAPlayerRangerTheFirstPlayerUnitAnchors) {
    // Neither side-0 unit is a ranger, so the summon anchors on unit 1 at (1,0), the first side-0
    // unit. Exactly one of column and row must match the anchor, so the summon never lands on the
    // anchor's own tile. It must also be at most 3 tiles away and carry effect id 13.
    FixedSeedSource seeds(5);
    ScopedSeedSource scope(seeds);
    ReseedSummonRandom();
    for (int i = 0; i < 40; ++i) {
        Field f({{1, 5, 2}, {0, 1, 0}, {0, 4, 2}}); // two warriors: (1, 0) comes first
        MakeHealer(f, 0);
        Summons summons;
        f.events.Subscribe(&summons, &Summons::On);
        f.Run(HealerSummonStart);
        f.sprites[0].currentFrame = 15;
        f.Run(HealerSummonUpdate);
        ASSERT_EQ(summons.seen.size(), 1u);
        const EVENT::SummonEnemy& s = summons.seen[0];
        EXPECT_TRUE((s.column == 1) != (s.row == 0)) << s.column << ", " << s.row << ": in a line from (1, 0)";
        EXPECT_LE(std::abs(s.column - 1) + std::abs(s.row - 0), 3);
        EXPECT_EQ(s.effectId, 13);
    }
}

} // namespace
