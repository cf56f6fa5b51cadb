// Idle, Death, Stun and the walk to a target: the actions every unit class
// has, with the death numbers of each class.
#include "ActionPrelude.h"

#include "kv/combat/ActionCallbacks.h"
#include "kv/combat/ActionListOps.h"
#include "kv/combat/ActionSteps.h"
#include "kv/combat/UnitQueries.h"

namespace KV {

namespace {

constexpr DeathLook kWarriorDeath{1.5f, 15, 200.0f, "MaleDeath-converted"};
constexpr DeathLook kCrossbowManDeath{1.5f, 14, 200.0f, "MaleDeath-converted"};
constexpr DeathLook kHealerDeath{4.0f, 37, 200.0f, "MaleDeath-converted"};
constexpr DeathLook kCavalryDeath{1.5f, 25, 220.0f, "CalvalryDeath"};
constexpr DeathLook kBossDeath{1.5f, 25, 200.0f, "DraskDead"};

// One step toward the opponent PriorityOrFilter picks; without one nothing
// happens and the unit decides anew next turn.
void MoveToOpponentStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, CommandBuffer& commands)
{
    const std::int64_t target = PriorityOrFilter(unit, arrays, GetOpponents(unit, arrays), kMoveToTarget);
    if (target < 0)
        return;
    if (!StepToward(unit, arrays, board, commands, static_cast<std::uint64_t>(target), kMoveToTarget, kMoveToTarget))
        GiveUpMove(unit, arrays, kMoveToTarget);
}

} // namespace

#define KV_IDLE_AND_DEATH(Class, look, bossIdle)                                                                  \
    void Class##IdleStart(KV_ACTION_ARGS) { IdleStart(unit, arrays, bossIdle); }                                  \
    void Class##IdleUpdate(KV_ACTION_ARGS) {}                                                                     \
    void Class##IdleEnd(KV_ACTION_ARGS) { EndAction(unit, arrays, ToByte(ActionType::Idle)); }                   \
    void Class##DeathStart(KV_ACTION_ARGS) { DeathStart(unit, arrays, board, events, look); }                     \
    void Class##DeathUpdate(KV_ACTION_ARGS) { DeathUpdate(unit, arrays, look); }                                  \
    void Class##DeathEnd(KV_ACTION_ARGS) { DeathEnd(unit, arrays, look); }

KV_IDLE_AND_DEATH(Warrior, kWarriorDeath, false)
KV_IDLE_AND_DEATH(CrossbowMan, kCrossbowManDeath, false)
KV_IDLE_AND_DEATH(Healer, kHealerDeath, false)
KV_IDLE_AND_DEATH(Cavalry, kCavalryDeath, false)
KV_IDLE_AND_DEATH(Boss, kBossDeath, true)

// The crossbow man and the healer choose where to walk in their own starts.
#define KV_MOVE_TO_TARGET_UPDATE_AND_END(Class)                                                                  \
    void Class##MoveToTargetUpdate(KV_ACTION_ARGS) {}                                                           \
    void Class##MoveToTargetEnd(KV_ACTION_ARGS) { EndAction(unit, arrays, kMoveToTarget); }
#define KV_MOVE_TO_OPPONENT(Class)                                                                              \
    void Class##MoveToTargetStart(KV_ACTION_ARGS) { MoveToOpponentStart(unit, arrays, board, commands); }       \
    KV_MOVE_TO_TARGET_UPDATE_AND_END(Class)

KV_MOVE_TO_OPPONENT(Warrior)
KV_MOVE_TO_TARGET_UPDATE_AND_END(CrossbowMan)
KV_MOVE_TO_TARGET_UPDATE_AND_END(Healer)
KV_MOVE_TO_OPPONENT(Cavalry)
KV_MOVE_TO_OPPONENT(Boss)

// The stun length rides in the first Stun entry's timer; the entry is removed
// when the stun ends and the rest of the list comes off cooldown.
void StunStart(KV_ACTION_ARGS)
{
    COMPONENT::ActionList& list = (*arrays->actionList)[unit];
    float length = 0.0f;
    if (const auto entry = FindActionEntry(list, ToByte(ActionType::Stun))) {
        length = list.Actions[*entry].timer - 0.01f;
        list.Actions[*entry].timer = 0.0f;
    }
    if (arrays->animation)
        (*arrays->animation)[unit].playing = false;
    StartAction(unit, arrays, ToByte(ActionType::Stun), length, InvalidEntity);
}

void StunUpdate(KV_ACTION_ARGS) {}

void StunEnd(KV_ACTION_ARGS)
{
    COMPONENT::ActionList& list = (*arrays->actionList)[unit];
    RemoveStunEntry(list);
    ResetActionList(list);
    if (arrays->animation)
        (*arrays->animation)[unit].playing = true;
    EndAction(unit, arrays, ToByte(ActionType::Stun));
}

} // namespace KV
