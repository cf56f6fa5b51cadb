// The warrior: walks beside an opponent and strikes it once per attack cycle;
// Rally, Taunt and the Strike pair come from cards and put the basic list back.
#include "ActionPrelude.h"

#include "kv/audio/AudioEvents.h"
#include "kv/board/ActionPresets.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/combat/ActionCallbacks.h"
#include "kv/combat/ActionListOps.h"
#include "kv/combat/ActionSteps.h"
#include "kv/combat/Targeting.h"
#include "kv/combat/UnitQueries.h"
#include "kv/core/Random.h"
#include "kv/ecs/EventManager.h"
#include "kv/sprite/AssetTables.h"

#include <algorithm>

namespace KV {

namespace {

constexpr std::uint8_t kStrike = ToByte(ActionType::Strike);
constexpr std::uint8_t kStrikeMove = ToByte(ActionType::StrikeMove);

// The one-time hit of Attack and Strike: a target that left the adjacent tile
// gets a "Miss" and no damage.
void Hit(std::uint64_t unit, UnitArrays* arrays, EntityManager& entities, EventManager& events, float factor,
         bool swordSound)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    const std::optional<std::uint64_t> target = FindUnit(arrays, ai.Target);
    // A target that no longer resolves ends the call before HasAttacked is set, so the next update
    // past the hit frame tries again.
    if (!target)
        return;
    if (UnitDistance(arrays, unit, *target) == 1) {
        const COMPONENT::Stats& own = (*arrays->stats)[unit];
        // PhyAtt is scaled by factor before the roll, 1.0 for Attack and 3.0 for Strike: a unit
        // with PhyAtt 20 rolls Strike damage from 60 against the target's Defence.
        const float amount = RollDamage(own.PhyAtt * factor, (*arrays->stats)[*target].Defence, own.Variance);
        if (swordSound)
            PlaySound(events, "SWORD_GEN-HDF-22291-converted", ai.Target);
        // Rand() % 10 < 8 holds for 8 of the 10 remainders, so the grunt plays on about 80% of
        // hits.
        if (Rand() % 10 < 8)
            PlaySound(events, "HUMAN-GRUNT_GEN-HDF-15069-converted", arrays->EntityOf(unit));
        Damage(events, ai.Target, amount);
    } else {
        ShowMiss(arrays, *target, entities);
    }
    // Set on both the hit and the miss branch, so the update callbacks, which test this flag with
    // the frame, call Hit at most once while it stays set.
    ai.HasAttacked = true;
}

} // namespace

void WarriorAttackStart(KV_ACTION_ARGS)
{
    const std::vector<std::uint64_t> adjacent = AdjacentOpponents(unit, arrays, board);
    // Only adjacent opponents are candidates; when PriorityOrFilter returns a negative index, no
    // facing, animation, effect or action is started.
    const std::int64_t target = PriorityOrFilter(unit, arrays, adjacent, kAttack);
    if (target < 0)
        return;
    Face(unit, arrays, static_cast<std::uint64_t>(target));
    ShowAction(unit, arrays, kAttack, AnimationState::Attacking);

    const COMPONENT::CharacterData& character = (*arrays->characterData)[unit];
    const COMPONENT::Movement& movement = (*arrays->movement)[unit];
    const bool right = character.Direction == ToByte(Direction::Right);
    const bool left = character.Direction == ToByte(Direction::Left);
    const Entity self = arrays->EntityOf(unit);
    const KMFLOAT3 position = (*arrays->transform)[unit].position;
    const KMFLOAT3 noRotation{0.0f, 0.0f, 0.0f};
    // Non-player warriors send effect 4 with direction byte 3 when facing Right and 2 otherwise,
    // offset 20 units to that side. Player warriors send effect 7 with their own direction byte,
    // offset 35 units, negative only when facing Left. Both move the effect at 0.7 × Speed.
    if (character.FractionType != ToByte(FractionType::Player)) {
        events.Publish(EventManager::New<EVENT::EffectsFollowEvent>(
            std::uint8_t{4}, std::uint8_t(right ? 3 : 2), position, movement.Speed * 0.7f,
            KMFLOAT3{right ? 20.0f : -20.0f, 0.0f, 0.01f}, KMFLOAT3{250.0f, 250.0f, 1.0f}, noRotation, self));
    } else {
        events.Publish(EventManager::New<EVENT::EffectsFollowEvent>(
            std::uint8_t{7}, character.Direction, position, movement.Speed * 0.7f,
            KMFLOAT3{left ? -35.0f : 35.0f, 0.0f, 0.01f}, KMFLOAT3{230.0f, 230.0f, 1.0f}, noRotation, self));
    }
    // The Speed × AttackSpeed product passed here is the same one WarriorAttackEnd uses for the
    // cooldown.
    StartAction(unit, arrays, kAttack, movement.Speed * movement.AttackSpeed,
                arrays->EntityOf(static_cast<std::size_t>(target)));
}

void WarriorAttackUpdate(KV_ACTION_ARGS)
{
    const bool player = (*arrays->characterData)[unit].FractionType == ToByte(FractionType::Player);
    // The hit lands on frame 10 for player warriors and frame 11 for others; because the test is
    // >=, a frame that is skipped still triggers the hit on the next update.
    const std::uint32_t hitFrame = player ? 10 : 11;
    if (CurrentFrame(arrays, unit) >= hitFrame && !(*arrays->aiData)[unit].HasAttacked)
        Hit(unit, arrays, entities, events, 1.0f, true);
}

void WarriorAttackEnd(KV_ACTION_ARGS)
{
    const COMPONENT::Movement& movement = (*arrays->movement)[unit];
    CooldownAction((*arrays->actionList)[unit], kAttack, movement.Speed * movement.AttackSpeed);
    EndAction(unit, arrays, kAttack);
}

void WarriorRallyStart(KV_ACTION_ARGS)
{
    ShowAction(unit, arrays, ToByte(ActionType::Rally), AnimationState::Rally);
    StartAction(unit, arrays, ToByte(ActionType::Rally), (*arrays->movement)[unit].Speed, InvalidEntity);
}

void WarriorRallyUpdate(KV_ACTION_ARGS) {}

// Restores the preset list without setting an Attack cooldown, unlike WarriorStrikeEnd.
void WarriorRallyEnd(KV_ACTION_ARGS)
{
    EndAction(unit, arrays, ToByte(ActionType::Rally));
    (*arrays->actionList)[unit] = EnemyWarriorPreset();
}

void WarriorTauntStart(KV_ACTION_ARGS)
{
    ShowAction(unit, arrays, ToByte(ActionType::Taunt), AnimationState::Taunt);
    StartAction(unit, arrays, ToByte(ActionType::Taunt), (*arrays->movement)[unit].Speed, InvalidEntity);
}

void WarriorTauntUpdate(KV_ACTION_ARGS) {}

// Ends like Rally: the whole list, card action included, is replaced by EnemyWarriorPreset.
void WarriorTauntEnd(KV_ACTION_ARGS)
{
    EndAction(unit, arrays, ToByte(ActionType::Taunt));
    (*arrays->actionList)[unit] = EnemyWarriorPreset();
}

void WarriorStrikeStart(KV_ACTION_ARGS)
{
    const std::vector<std::uint64_t> adjacent = AdjacentOpponents(unit, arrays, board);
    // An adjacent marked opponent wins over the priority pick; PriorityOrFilter is consulted only
    // when there is none.
    std::int64_t target = MarkedOpponent(unit, arrays, adjacent);
    if (target < 0)
        target = PriorityOrFilter(unit, arrays, adjacent, kStrike);
    if (target < 0)
        return;
    Face(unit, arrays, static_cast<std::uint64_t>(target));
    ShowAction(unit, arrays, kStrike, AnimationState::Strike);
    StartAction(unit, arrays, kStrike, (*arrays->movement)[unit].Speed * 0.875f,
                arrays->EntityOf(static_cast<std::size_t>(target)));
    PlaySound(events, "Warrior Strike");
}

void WarriorStrikeUpdate(KV_ACTION_ARGS)
{
    // Frame 21 and factor 3.0 make Strike a later, triple-strength hit; no sword sound plays here,
    // as WarriorStrikeStart already played the Strike sound.
    if (CurrentFrame(arrays, unit) >= 21 && !(*arrays->aiData)[unit].HasAttacked)
        Hit(unit, arrays, entities, events, 3.0f, false);
}

void WarriorStrikeEnd(KV_ACTION_ARGS)
{
    EndAction(unit, arrays, kStrike);
    COMPONENT::ActionList& list = (*arrays->actionList)[unit];
    // The list is replaced before the cooldown, so the cooldown lands on the Attack entry of the
    // fresh preset rather than on the list the Strike belonged to.
    list = EnemyWarriorPreset();
    const COMPONENT::Movement& movement = (*arrays->movement)[unit];
    CooldownAction(list, kAttack, movement.Speed * movement.AttackSpeed);
}

void WarriorStrikeMoveStart(KV_ACTION_ARGS)
{
    // Unlike Strike, the search covers every living opponent, not only adjacent ones, since this
    // action steps toward the target first.
    const std::vector<std::uint64_t> opponents = GetOpponents(unit, arrays);
    std::int64_t target = MarkedOpponent(unit, arrays, opponents);
    if (target < 0)
        target = PriorityOrFilter(unit, arrays, opponents, kStrikeMove);
    if (target < 0)
        return;
    if (!StepToward(unit, arrays, board, commands, static_cast<std::uint64_t>(target), kStrikeMove, kStrikeMove)) {
        // No way yet: stand in the action and try again after it.
        const COMPONENT::Movement& movement = (*arrays->movement)[unit];
        StartAction(unit, arrays, kStrikeMove, movement.Speed * movement.MovementSpeed, InvalidEntity);
    }
}

void WarriorStrikeMoveUpdate(KV_ACTION_ARGS) {}

// Only ends the action; unlike the Strike ending, the action list is left as it is.
void WarriorStrikeMoveEnd(KV_ACTION_ARGS) { EndAction(unit, arrays, kStrikeMove); }

} // namespace KV
