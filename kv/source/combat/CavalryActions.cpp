// The cavalry: charges at half the walking time per tile, strikes, backs off
// toward its farthest ally and comes back; its ends set the cooldowns that make
// this rhythm, and the last rider of its side only walks and attacks.
#include "ActionPrelude.h"

#include "kv/board/EffectsFollowEvent.h"
#include "kv/combat/ActionCallbacks.h"
#include "kv/combat/ActionListOps.h"
#include "kv/combat/ActionSteps.h"
#include "kv/combat/Targeting.h"
#include "kv/combat/UnitQueries.h"
#include "kv/core/Random.h"
#include "kv/ecs/EventManager.h"
#include "kv/sprite/AssetTables.h"

#include <cstdlib>

namespace KV {

namespace {

constexpr std::uint8_t kMoveAway = ToByte(ActionType::MoveAway);
constexpr std::uint8_t kCharge = ToByte(ActionType::Charge);
constexpr std::uint8_t kChargeAttack = ToByte(ActionType::ChargeAttack);

// A thin alias: it sets the entry's cooldown through CooldownAction.
void SetEntry(COMPONENT::ActionList& list, std::uint8_t action, float timer)
{
    CooldownAction(list, action, timer);
}

// An action missing from the list is ignored.
void Deactivate(COMPONENT::ActionList& list, std::uint8_t action)
{
    if (const auto entry = FindActionEntry(list, action))
        list.Actions[*entry].active = false;
}

void StartStrike(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, std::uint8_t action,
                 std::uint8_t animation)
{
    // Unlike the boss, the filter action is the action itself, so Attack and Charge Attack each
    // rank adjacent targets by their own entry.
    StartOnPick(unit, arrays, AdjacentOpponents(unit, arrays, board), action, action, animation);
}

void Strike(std::uint64_t unit, UnitArrays* arrays, EventManager& events, float factor, bool sounds)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    // The strike lands once, on the first update at or past frame 25.
    if (CurrentFrame(arrays, unit) < 25 || ai.HasAttacked)
        return;
    const std::optional<std::uint64_t> target = FindUnit(arrays, ai.Target);
    if (!target)
        return;
    const COMPONENT::Stats& own = (*arrays->stats)[unit];
    // The factor scales PhyAtt before the roll: 1.0 for the plain attack and 1.5 for the charge
    // attack.
    const float amount = RollDamage(own.PhyAtt * factor, (*arrays->stats)[*target].Defence, own.Variance);
    const Entity self = arrays->EntityOf(unit);
    // Only the plain attack plays the hit sound and the grunt. As in the boss, Rand() % 10 values
    // 0 to 7 grunt and 8 or 9 stay silent.
    if (sounds) {
        PlaySound(events, "SwordAttack-converted", ai.Target);
        const int d = Rand() % 10;
        if (d < 8)
            PlaySound(events, d % 2 == 1 ? "HUMAN-GRUNT_GEN-HDF-15069-converted" : "Grunt2", self);
    }
    Damage(events, ai.Target, amount);
    const bool right = (*arrays->characterData)[unit].Direction == ToByte(Direction::Right);
    events.Publish(EventManager::New<EVENT::EffectsFollowEvent>(
        std::uint8_t{6}, std::uint8_t(right ? 3 : 2), (*arrays->transform)[*target].position,
        (*arrays->movement)[unit].Speed * 0.25f, KMFLOAT3{right ? 50.0f : -50.0f, 0.0f, 0.01f},
        KMFLOAT3{230.0f, 230.0f, 1.0f}, KMFLOAT3{0.0f, 0.0f, 0.0f}, self));
    ai.HasAttacked = true;
}

std::size_t LivingOfOwnSide(std::uint64_t unit, const UnitArrays* arrays)
{
    // Any faction other than Player is counted as Enemy. The unit counts itself while it is not
    // dead.
    const std::uint8_t side = (*arrays->characterData)[unit].FractionType == ToByte(FractionType::Player)
                                  ? ToByte(FractionType::Player)
                                  : ToByte(FractionType::Enemy);
    std::size_t count = 0;
    for (std::size_t i = 0; i < arrays->Count(); ++i)
        if ((*arrays->characterData)[i].FractionType == side && !(*arrays->aiData)[i].IsDead)
            ++count;
    return count;
}

} // namespace

void CavalryAttackStart(KV_ACTION_ARGS) { StartStrike(unit, arrays, board, kAttack, AnimationState::Attacking); }

void CavalryAttackUpdate(KV_ACTION_ARGS) { Strike(unit, arrays, events, 1.0f, true); }

void CavalryAttackEnd(KV_ACTION_ARGS)
{
    COMPONENT::ActionList& list = (*arrays->actionList)[unit];
    const COMPONENT::Movement& m = (*arrays->movement)[unit];
    // Fewer than 2 means the rider is the last living unit of its side. Attack and walk then wait
    // twice the attack time (Speed 1, AttackSpeed 1.5 gives 3.0), and the three charge actions are
    // switched off.
    if (LivingOfOwnSide(unit, arrays) < 2) {
        const float wait = m.Speed * m.AttackSpeed * 2.0f;
        SetEntry(list, kAttack, wait);
        SetEntry(list, kMoveToTarget, wait);
        Deactivate(list, kChargeAttack);
        Deactivate(list, kCharge);
        Deactivate(list, kMoveAway);
    } else {
        // Attack and walk wait five walk steps plus one attack time, while Charge and Charge
        // Attack wait three walk steps. With Speed, MovementSpeed and AttackSpeed all 1, that is 6
        // against 3, so a charge comes up before the next plain attack.
        const float wait = m.Speed * m.MovementSpeed * 5.0f + m.Speed * m.AttackSpeed;
        SetEntry(list, kAttack, wait);
        SetEntry(list, kMoveToTarget, wait);
        SetEntry(list, kChargeAttack, m.Speed * m.MovementSpeed * 3.0f);
        SetEntry(list, kCharge, m.Speed * m.MovementSpeed * 3.0f);
    }
    EndAction(unit, arrays, kAttack);
}

void CavalryChargeAttackStart(KV_ACTION_ARGS)
{
    StartStrike(unit, arrays, board, kChargeAttack, AnimationState::ChargeAttack);
}

void CavalryChargeAttackUpdate(KV_ACTION_ARGS) { Strike(unit, arrays, events, 1.5f, false); }

void CavalryChargeAttackEnd(KV_ACTION_ARGS)
{
    // While opponents live, every entry except Idle, Stun and Invalid is delayed by one attack
    // time. Stun's timer, which carries a stun's length, is left untouched.
    if (CountLivingOpponents((*arrays->characterData)[unit].FractionType, arrays) > 0) {
        const COMPONENT::Movement& m = (*arrays->movement)[unit];
        for (COMPONENT::ActionListEntry& entry : (*arrays->actionList)[unit].Actions)
            if (entry.action != ToByte(ActionType::Idle) && entry.action != ToByte(ActionType::Stun) &&
                entry.action != ToByte(ActionType::Invalid)) {
                entry.delayed = true;
                entry.timer = m.Speed * m.AttackSpeed;
            }
    }
    EndAction(unit, arrays, kChargeAttack);
}

void CavalryChargeStart(KV_ACTION_ARGS)
{
    // The target is chosen by Move To Target's filter; with no opponent, nothing starts.
    const std::int64_t target = PriorityOrFilter(unit, arrays, GetOpponents(unit, arrays), kMoveToTarget);
    if (target < 0)
        return;
    const COMPONENT::GridData& own = (*arrays->gridData)[unit];
    const COMPONENT::GridData& at = (*arrays->gridData)[static_cast<std::size_t>(target)];
    const TileIndex goal = board.FindClosestFreeNeighbour(own.XPos, own.YPos, at.XPos, at.YPos);
    const COMPONENT::Movement& m = (*arrays->movement)[unit];
    // A charge step takes half the walking time; Speed 1 and MovementSpeed 0.8 give 0.4.
    const float length = m.Speed * m.MovementSpeed * 0.5f;
    // When no step can be made, Charge still starts with the same length, so its End runs and sets
    // the cooldowns.
    if (!MoveStep(unit, arrays, board, commands, goal.first, goal.second, length, kCharge, kCharge,
                  AnimationState::Charge))
        StartAction(unit, arrays, kCharge, length, InvalidEntity); // stands still for the step
}

// There is nothing to do per frame; the step and its timer were set up in the start.
void CavalryChargeUpdate(KV_ACTION_ARGS) {}

void CavalryChargeEnd(KV_ACTION_ARGS)
{
    COMPONENT::ActionList& list = (*arrays->actionList)[unit];
    // With opponents left, Attack and Move To Target wait a flat 10. With none left, every entry
    // loses its delay and timer.
    if (CountLivingOpponents((*arrays->characterData)[unit].FractionType, arrays) > 0) {
        SetEntry(list, kAttack, 10.0f);
        SetEntry(list, kMoveToTarget, 10.0f);
    } else {
        for (COMPONENT::ActionListEntry& entry : list.Actions) {
            entry.delayed = false;
            entry.timer = 0.0f;
        }
    }
    EndAction(unit, arrays, kCharge);
}

// Backs off toward the farthest ally (the same one while the retreat goes on),
// to the far end of a straight line from it, facing the way it came.
void CavalryMoveAwayStart(KV_ACTION_ARGS)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    std::int64_t anchor = -1;
    // A Target still set from an earlier step means the retreat is under way, and that unit is
    // reused as the anchor.
    if (ai.Target != InvalidEntity) {
        const std::optional<std::uint64_t> found = FindUnit(arrays, ai.Target);
        anchor = found ? static_cast<std::int64_t>(*found) : 0;
    } else {
        // The farthest ally is chosen; a negative result means there is none.
        anchor = ChooseTarget(GetAllies(unit, arrays), ToByte(TargetFilter::Furthest), unit, arrays);
    }
    if (anchor < 0)
        return; // no ally to fall back on
    const Entity anchorEntity = arrays->EntityOf(static_cast<std::size_t>(anchor));
    const COMPONENT::GridData& own = (*arrays->gridData)[unit];
    // The line ends lie within 6 tiles of the anchor in straight lines.
    const std::vector<LineEnd> ends = StraightLineReach(6, unit, static_cast<std::uint64_t>(anchor), arrays, board);
    const LineEnd* goal = nullptr;
    std::int32_t best = -1;
    for (const LineEnd& end : ends) {
        const std::int32_t distance = std::abs(end.X - own.XPos) + std::abs(end.Y - own.YPos);
        // best starts at -1, so any end, even at distance 0, is accepted. Because the test is >=,
        // the last of several equally far ends wins.
        if (distance >= best) {
            best = distance;
            goal = &end;
        }
    }
    const COMPONENT::Movement& m = (*arrays->movement)[unit];
    // A full walking step is used, unlike the half step of the charge; the extra arguments pass
    // the anchor's entity into the move.
    const bool moved = goal != nullptr && MoveStep(unit, arrays, board, commands, goal->X, goal->Y,
                                                   m.Speed * m.MovementSpeed, kMoveAway, kMoveAway,
                                                   AnimationState::Moving, true, anchorEntity);
    // Target is saved across GiveUpMove and put back, so the next start reuses the same anchor.
    if (!moved) {
        const Entity kept = ai.Target;
        GiveUpMove(unit, arrays, kMoveAway);
        ai.Target = kept;
    }
}

void CavalryMoveAwayUpdate(KV_ACTION_ARGS) {}

void CavalryMoveAwayEnd(KV_ACTION_ARGS)
{
    // Target is kept across EndAction for the same reason: the next Move Away keeps the anchor.
    const Entity kept = (*arrays->aiData)[unit].Target;
    EndAction(unit, arrays, kMoveAway);
    (*arrays->aiData)[unit].Target = kept;
}

} // namespace KV
