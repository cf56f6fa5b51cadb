// The boss: walks and attacks, and between long cooldowns stabs three times,
// raises spikes around itself and rains spears on every player unit. Battle
// Start holds its introduction pose until the intro releases it.
#include "ActionPrelude.h"

#include "kv/board/ActionPresets.h"
#include "kv/board/CreateTerrain.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/combat/ActionCallbacks.h"
#include "kv/combat/ActionListOps.h"
#include "kv/combat/ActionSteps.h"
#include "kv/combat/ShootSpear.h"
#include "kv/combat/Targeting.h"
#include "kv/combat/UnitQueries.h"
#include "kv/core/Random.h"
#include "kv/ecs/EventManager.h"
#include "kv/sprite/AssetTables.h"

namespace KV {

namespace {

constexpr std::uint8_t kTripleStab = ToByte(ActionType::TripleStab);
constexpr std::uint8_t kFloorSpike = ToByte(ActionType::FloorSpike);
constexpr std::uint8_t kRainOfSpears = ToByte(ActionType::RainOfSpears);
constexpr std::uint8_t kBattleStart = ToByte(ActionType::BattleStart);
// Frames at which the three stabs land, read with g_stab as the index: 0 waits for frame 11, 1 for
// 15 and 2 for 19.
constexpr std::uint32_t kStabFrames[] = {11, 15, 19};

// One counter for every boss; each Triple Stab start zeroes it.
std::uint32_t g_stab = 0;

// Both melee actions pick among the adjacent opponents by Attack's filter.
bool StartOnAdjacent(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, std::uint8_t action,
                     std::uint8_t animation)
{
    // The filter action is always kAttack, so both melee actions rank adjacent targets the same
    // way. The result says whether a target was found, and Triple Stab uses it to decide whether
    // to reset the stab counter.
    return StartOnPick(unit, arrays, AdjacentOpponents(unit, arrays, board), kAttack, action, animation);
}

// Rand() % 10 values 0 to 7 play a grunt, odd ones the first clip and even ones Grunt2; 8 and 9
// stay silent.
void Grunt(std::uint64_t unit, const UnitArrays* arrays, EventManager& events)
{
    const int d = Rand() % 10;
    if (d < 8)
        PlaySound(events, d % 2 == 1 ? "HUMAN-GRUNT_GEN-HDF-15069-converted" : "Grunt2", arrays->EntityOf(unit));
}

// The effect sits on the target's position with an x offset of +50 and type byte 3 when the boss
// faces right, or -50 and 2 otherwise. offsetY shifts it vertically, the fourth value is a quarter
// of the boss's Speed, and the effect is tied to the boss's entity.
void Lance(std::uint64_t unit, const UnitArrays* arrays, EventManager& events, std::uint64_t target, float offsetY)
{
    const bool right = (*arrays->characterData)[unit].Direction == ToByte(Direction::Right);
    events.Publish(EventManager::New<EVENT::EffectsFollowEvent>(
        std::uint8_t{6}, std::uint8_t(right ? 3 : 2), (*arrays->transform)[target].position,
        (*arrays->movement)[unit].Speed * 0.25f, KMFLOAT3{right ? 50.0f : -50.0f, offsetY, 0.01f},
        KMFLOAT3{230.0f, 230.0f, 1.0f}, KMFLOAT3{0.0f, 0.0f, 0.0f}, arrays->EntityOf(unit)));
}

// The boss's PhyAtt and Variance are rolled against the target's Defence.
float Roll(std::uint64_t unit, const UnitArrays* arrays, std::uint64_t target)
{
    const COMPONENT::Stats& own = (*arrays->stats)[unit];
    return RollDamage(own.PhyAtt, (*arrays->stats)[target].Defence, own.Variance);
}

} // namespace

void BossAttackStart(KV_ACTION_ARGS) { StartOnAdjacent(unit, arrays, board, kAttack, AnimationState::Attacking); }

void BossAttackUpdate(KV_ACTION_ARGS)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    // The hit lands once, on the first update at or past frame 12; HasAttacked then blocks every
    // later update of this action.
    if (CurrentFrame(arrays, unit) < 12 || ai.HasAttacked)
        return;
    // If the target entity is no longer among the units, nothing is set, so the next update tries
    // again.
    const std::optional<std::uint64_t> target = FindUnit(arrays, ai.Target);
    if (!target)
        return;
    const float amount = Roll(unit, arrays, *target);
    // This roll is separate from the one in Grunt, so the hit sound and the grunt can each play or
    // stay silent independently.
    const int d = Rand() % 10;
    if (d < 8)
        PlaySound(events, d % 2 == 1 ? "DraskNormalAttack1" : "DraskNormalAttack2", ai.Target);
    Grunt(unit, arrays, events);
    Damage(events, ai.Target, amount);
    Lance(unit, arrays, events, *target, -40.0f);
    ai.HasAttacked = true;
}

void BossAttackEnd(KV_ACTION_ARGS)
{
    const COMPONENT::Movement& m = (*arrays->movement)[unit];
    // The cooldown is Speed times AttackSpeed; for example Speed 1.0 and AttackSpeed 2.0 give 2.0.
    CooldownAction((*arrays->actionList)[unit], kAttack, m.Speed * m.AttackSpeed);
    EndAction(unit, arrays, kAttack);
}

// The 26-frame TRIPLE_STAB clip, so that all three stab frames are reached.
void BossTripleStabStart(KV_ACTION_ARGS)
{
    // The counter is reset only when a target was found; a start that finds none leaves g_stab as
    // the last stab left it.
    if (StartOnAdjacent(unit, arrays, board, kTripleStab, AnimationState::TripleStab))
        g_stab = 0;
}

void BossTripleStabUpdate(KV_ACTION_ARGS)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    // The g_stab > 2 test comes before the array read, so kStabFrames is never indexed at 3. Each
    // update lands at most one stab, once the current stab's frame is reached.
    if (ai.HasAttacked || g_stab > 2 || CurrentFrame(arrays, unit) < kStabFrames[g_stab])
        return;
    const std::optional<std::uint64_t> target = FindUnit(arrays, ai.Target);
    if (!target)
        return;
    const float amount = Roll(unit, arrays, *target);
    PlaySound(events, "SwordAttack-converted", ai.Target);
    Grunt(unit, arrays, events);
    Damage(events, ai.Target, amount);
    Lance(unit, arrays, events, *target, 0.0f);
    // Only the third stab (g_stab 2) sets HasAttacked. The increment below then makes g_stab 3,
    // and either of these stops further stabs.
    if (g_stab == 2)
        ai.HasAttacked = true;
    ++g_stab;
}

void BossTripleStabEnd(KV_ACTION_ARGS)
{
    CooldownAction((*arrays->actionList)[unit], kTripleStab, 7.0f);
    EndAction(unit, arrays, kTripleStab);
}

void BossFloorSpikeStart(KV_ACTION_ARGS)
{
    // This action has no target: the timer is Speed times AttackSpeed, the target is
    // InvalidEntity, and the sound is played without an entity.
    ShowAction(unit, arrays, kFloorSpike, AnimationState::FloorSpike);
    const COMPONENT::Movement& m = (*arrays->movement)[unit];
    StartAction(unit, arrays, kFloorSpike, m.Speed * m.AttackSpeed, InvalidEntity);
    PlaySound(events, "SpikeAttack");
}

void BossFloorSpikeUpdate(KV_ACTION_ARGS)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    if (CurrentFrame(arrays, unit) < 18 || ai.HasAttacked)
        return;
    const COMPONENT::GridData& grid = (*arrays->gridData)[unit];
    // The terrain is created at the boss's own grid tile, once, on the first update at or past
    // frame 18.
    events.Publish(EventManager::New<EVENT::CreateTerrain>(2, std::uint8_t{255}, grid.XPos, grid.YPos));
    ai.HasAttacked = true;
}

void BossFloorSpikeEnd(KV_ACTION_ARGS)
{
    CooldownAction((*arrays->actionList)[unit], kFloorSpike, 15.0f);
    EndAction(unit, arrays, kFloorSpike);
}

void BossRainOfSpearsStart(KV_ACTION_ARGS)
{
    ShowAction(unit, arrays, kRainOfSpears, AnimationState::Attacking);
    // The duration is Speed alone, not scaled by AttackSpeed as the other actions are.
    StartAction(unit, arrays, kRainOfSpears, (*arrays->movement)[unit].Speed, InvalidEntity);
    PlaySound(events, "DraskSpearRain4");
}

// One aimed spear per player unit, dying ones included; a fixed 50 each.
void BossRainOfSpearsUpdate(KV_ACTION_ARGS)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    if (CurrentFrame(arrays, unit) < 12 || ai.HasAttacked)
        return;
    // Every unit index is scanned and only the Player faction is tested. Each spear is aimed at
    // the unit's position at this frame and carries its entity.
    for (std::uint64_t i = 0; i < arrays->Count(); ++i)
        if ((*arrays->characterData)[i].FractionType == ToByte(FractionType::Player))
            events.Publish(EventManager::New<EVENT::ShootSpear>((*arrays->transform)[i].position, 1.0f, 50,
                                                                arrays->EntityOf(i), 1000.0f, 1000.0f));
    // One volley per action; later updates return at the HasAttacked test.
    ai.HasAttacked = true;
}

void BossRainOfSpearsEnd(KV_ACTION_ARGS)
{
    CooldownAction((*arrays->actionList)[unit], kRainOfSpears, 10.0f);
    EndAction(unit, arrays, kRainOfSpears);
}

// Loops while the intro runs; HasAttacked, set by the intro, releases it.
void BossBattleStartStart(KV_ACTION_ARGS)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    // The pose is shown only when coming from a different action, so a Battle Start that follows
    // another Battle Start keeps the clip running instead of showing it again.
    if (ai.PrevAction != kBattleStart)
        ShowAction(unit, arrays, kBattleStart, AnimationState::BattleStart);
    // The AI fields are set directly rather than through StartAction: the timer runs for Speed,
    // starts at zero, and the action has no target.
    ai.IsActive = true;
    ai.IsInAction = true;
    ai.IsDead = false;
    ai.TotalTimer = (*arrays->movement)[unit].Speed;
    ai.ElapsedTime = 0.0f;
    ai.CurrAction = kBattleStart;
    ai.Target = InvalidEntity;
}

void BossBattleStartUpdate(KV_ACTION_ARGS)
{
    // Before release, or without animation arrays, the clip plays on. After release, once it
    // passes frame 23 it is stopped and held on frame 25.
    if (!arrays->animation || !(*arrays->aiData)[unit].HasAttacked)
        return;
    COMPONENT::SpriteSheetAnimation& sprite = (*arrays->animation)[unit];
    if (sprite.currentFrame > 23) {
        sprite.playing = false;
        sprite.currentFrame = 25;
    }
}

void BossBattleStartEnd(KV_ACTION_ARGS)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    // The release flag is saved across EndAction and written back, so the intro's value still
    // holds afterwards.
    const bool released = ai.HasAttacked;
    EndAction(unit, arrays, kBattleStart);
    ai.HasAttacked = released;
    if (released) {
        (*arrays->actionList)[unit] = IdlePreset();
        ShowAction(unit, arrays, ToByte(ActionType::Idle), AnimationState::Idle);
        if (arrays->animation)
            (*arrays->animation)[unit].playing = true;
    }
}

} // namespace KV
