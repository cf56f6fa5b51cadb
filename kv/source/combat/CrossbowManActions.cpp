// The crossbow man (the player's ranger): walks to a firing tile in its
// target's row and shoots arrows from there; Snipe is its card shot.
#include "ActionPrelude.h"

#include "kv/board/ActionPresets.h"
#include "kv/combat/ActionCallbacks.h"
#include "kv/combat/ActionListOps.h"
#include "kv/combat/ActionSteps.h"
#include "kv/combat/ShootProjectile.h"
#include "kv/combat/Targeting.h"
#include "kv/combat/UnitQueries.h"
#include "kv/ecs/EventManager.h"
#include "kv/sprite/AssetTables.h"

#include <cstdlib>

namespace KV {

namespace {

constexpr std::uint8_t kSnipe = ToByte(ActionType::Snipe);

// The rolled damage is truncated to an integer. The layer is the target's physics layer, or 0 when
// there are no physics arrays. The projectile flies from `from` to the target's position at this
// frame.
void Shoot(std::uint64_t unit, UnitArrays* arrays, EventManager& events, std::uint64_t target, float factor,
           KMFLOAT3 from)
{
    const COMPONENT::Stats& own = (*arrays->stats)[unit];
    const auto amount =
        static_cast<std::int32_t>(RollDamage(own.PhyAtt * factor, (*arrays->stats)[target].Defence, own.Variance));
    const std::int32_t layer = arrays->physics ? (*arrays->physics)[target].Layer : 0;
    events.Publish(EventManager::New<EVENT::ShootProjectile>(std::uint8_t{1}, std::uint8_t{1}, from,
                                                             (*arrays->transform)[target].position, 5.0f, layer,
                                                             amount));
}

bool FacingLeft(const UnitArrays* arrays, std::uint64_t unit)
{
    return (*arrays->characterData)[unit].Direction == ToByte(Direction::Left);
}

} // namespace

// Walks toward the nearer horizontal firing tile in the target's row (the
// right one on a tie, the other one when the first is taken), or beside the
// target when its row offers none.
void CrossbowManMoveToTargetStart(KV_ACTION_ARGS)
{
    // The walk target uses Move To Target's filter; with no opponent, nothing starts.
    const std::int64_t found = PriorityOrFilter(unit, arrays, GetOpponents(unit, arrays), kMoveToTarget);
    if (found < 0)
        return;
    const auto target = static_cast<std::uint64_t>(found);
    const COMPONENT::GridData& own = (*arrays->gridData)[unit];
    // The unit's Range is the reach of the straight lines from the target.
    const std::vector<LineEnd> ends = StraightLineReach((*arrays->stats)[unit].Range, unit, target, arrays, board);
    const LineEnd* chosen = nullptr;
    const LineEnd* other = nullptr;
    std::int32_t best = 0;
    // Only left and right ends count. A strictly nearer end becomes chosen and pushes the previous
    // one into other; a tie or a farther end only replaces other.
    for (const LineEnd& end : ends) {
        if (end.Direction != ToByte(Direction::Left) && end.Direction != ToByte(Direction::Right))
            continue;
        const std::int32_t distance = std::abs(end.X - own.XPos) + std::abs(end.Y - own.YPos);
        if (chosen == nullptr || distance < best) {
            other = chosen;
            chosen = &end;
            best = distance;
        } else {
            other = &end;
        }
    }
    // The switch to other happens only when both exist and chosen's tile is found and is
    // Unpassable; a single end is kept as it is.
    if (chosen != nullptr && other != nullptr) {
        const BoardNode* node = board.FindTile(chosen->X, chosen->Y);
        if (node != nullptr && node->PathfindingType == ToByte(PathfindingType::Unpassable))
            chosen = other;
    }
    TileIndex goal;
    // With no horizontal end, the unit heads for the free neighbour of the target closest to it.
    if (chosen == nullptr) {
        const COMPONENT::GridData& at = (*arrays->gridData)[target];
        goal = board.FindClosestFreeNeighbour(own.XPos, own.YPos, at.XPos, at.YPos);
    } else {
        goal = {chosen->X, chosen->Y};
    }
    const COMPONENT::Movement& movement = (*arrays->movement)[unit];
    if (!MoveStep(unit, arrays, board, commands, goal.first, goal.second, movement.Speed * movement.MovementSpeed,
                  kMoveToTarget, kMoveToTarget, AnimationState::Moving))
        GiveUpMove(unit, arrays, kMoveToTarget);
}

void CrossbowManAttackStart(KV_ACTION_ARGS)
{
    // Unlike the melee classes, any opponent may be picked, not only adjacent ones.
    StartOnPick(unit, arrays, GetOpponents(unit, arrays), kAttack, kAttack, AnimationState::Attacking);
}

void CrossbowManAttackUpdate(KV_ACTION_ARGS)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    const bool player = (*arrays->characterData)[unit].FractionType == ToByte(FractionType::Player);
    // Player crossbow men release at frame 15, all others at frame 25.
    if (CurrentFrame(arrays, unit) < (player ? 15u : 25u) || ai.HasAttacked)
        return;
    const std::optional<std::uint64_t> target = FindUnit(arrays, ai.Target);
    if (!target)
        return;
    KMFLOAT3 from = (*arrays->transform)[unit].position;
    // The bolt starts ahead of the unit: for the player 50 to the left or 120 to the right, for
    // others 10 either way.
    const double x = from.x;
    if (player)
        from.x = static_cast<float>(FacingLeft(arrays, unit) ? x - 50.0 : x + 120.0);
    else
        from.x = static_cast<float>(FacingLeft(arrays, unit) ? x - 10.0 : x + 10.0);
    Shoot(unit, arrays, events, *target, 1.0f, from);
    PlaySound(events, "RangerAutoAttack", ai.Target);
    ai.HasAttacked = true;
}

void CrossbowManAttackEnd(KV_ACTION_ARGS) { EndAction(unit, arrays, kAttack); }

void CrossbowManSnipeStart(KV_ACTION_ARGS)
{
    const std::vector<std::uint64_t> opponents = GetOpponents(unit, arrays);
    // A marked opponent comes first; otherwise Snipe's own filter picks one.
    std::int64_t target = MarkedOpponent(unit, arrays, opponents);
    if (target < 0)
        target = PriorityOrFilter(unit, arrays, opponents, kSnipe);
    // With no target the snipe ends at once and the list is reset to the enemy crossbow preset.
    if (target < 0) {
        EndAction(unit, arrays, kSnipe);
        (*arrays->actionList)[unit] = EnemyCrossbowManPreset();
        return;
    }
    Face(unit, arrays, static_cast<std::uint64_t>(target));
    ShowAction(unit, arrays, kSnipe, AnimationState::Snipe);
    const COMPONENT::Movement& movement = (*arrays->movement)[unit];
    // Target is written after StartAction, which was given InvalidEntity.
    StartAction(unit, arrays, kSnipe, movement.Speed * movement.AttackSpeed, InvalidEntity);
    PlaySound(events, "RangerSnipe");
    (*arrays->aiData)[unit].Target = arrays->EntityOf(static_cast<std::size_t>(target));
}

void CrossbowManSnipeUpdate(KV_ACTION_ARGS)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    // The shot leaves once, at frame 10 or later.
    if (CurrentFrame(arrays, unit) < 10 || ai.HasAttacked)
        return;
    const std::optional<std::uint64_t> target = FindUnit(arrays, ai.Target);
    if (!target)
        return;
    KMFLOAT3 from = (*arrays->transform)[unit].position;
    // Only player shots are offset, 100 forward and 30 up; others start at the unit's own
    // position.
    if ((*arrays->characterData)[unit].FractionType == ToByte(FractionType::Player)) {
        from.x = FacingLeft(arrays, unit) ? from.x - 100.0f : from.x + 100.0f;
        from.y -= 30.0f;
    }
    // A snipe uses three times PhyAtt.
    Shoot(unit, arrays, events, *target, 3.0f, from);
    ai.HasAttacked = true;
}

void CrossbowManSnipeEnd(KV_ACTION_ARGS)
{
    // Replacing the list drops Snipe, and Attack is then cooled down by one attack time (Speed 1,
    // AttackSpeed 1.2 gives 1.2) before the unit fires normally again.
    EndAction(unit, arrays, kSnipe);
    COMPONENT::ActionList& list = (*arrays->actionList)[unit];
    list = EnemyCrossbowManPreset();
    const COMPONENT::Movement& movement = (*arrays->movement)[unit];
    CooldownAction(list, kAttack, movement.Speed * movement.AttackSpeed);
}

} // namespace KV
