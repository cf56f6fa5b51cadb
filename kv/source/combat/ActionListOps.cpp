/*
 * Small edits on a unit's ActionList: cooling entries down, resetting them, filling a free slot,
 * removing a stun entry and looking entries up by action. Slots whose action is kNone count as
 * empty, and the cooldown and reset loops skip them. Lookups return the first matching slot.
 */
#include "kv/combat/ActionListOps.h"

#include "kv/combat/Targeting.h"

namespace KV {

namespace {

constexpr std::uint8_t kNone = ToByte(ActionType::Invalid);

} // namespace

// Idle keeps its current state while every other filled entry is delayed with timer t.
void CooldownAllButIdle(COMPONENT::ActionList& list, float t)
{
    for (COMPONENT::ActionListEntry& entry : list.Actions)
        if (entry.action != kNone && entry.action != ToByte(ActionType::Idle)) {
            entry.delayed = true;
            entry.timer = t;
        }
}

void CooldownAll(COMPONENT::ActionList& list, float t)
{
    for (COMPONENT::ActionListEntry& entry : list.Actions)
        if (entry.action != kNone) {
            entry.delayed = true;
            entry.timer = t;
        }
}

// Makes every filled entry active again and clears its delay and timer.
void ResetActionList(COMPONENT::ActionList& list)
{
    for (COMPONENT::ActionListEntry& entry : list.Actions)
        if (entry.action != kNone) {
            entry.active = true;
            entry.delayed = false;
            entry.timer = 0.0f;
        }
}

// Takes the first empty slot; returns nullopt and changes nothing when every slot is used.
std::optional<std::size_t> AddAction(COMPONENT::ActionList& list, std::uint8_t action)
{
    const std::optional<std::size_t> slot = FindActionEntry(list, kNone);
    if (slot) {
        COMPONENT::ActionListEntry& entry = list.Actions[*slot];
        entry.action = action;
        entry.active = true;
        entry.timer = 0.0f;
    }
    return slot;
}

void RemoveStunEntry(COMPONENT::ActionList& list)
{
    const std::optional<std::size_t> stun = FindActionEntry(list, ToByte(ActionType::Stun));
    if (!stun)
        return;
    // Each entry after the first stun slot moves one place down, overwriting it; earlier entries
    // keep their slots.
    for (std::size_t i = *stun; i + 1 < list.Actions.size(); ++i)
        list.Actions[i] = list.Actions[i + 1];
}

std::optional<std::size_t> FindActionEntry(const COMPONENT::ActionList& list, std::uint8_t action)
{
    for (std::size_t i = 0; i < list.Actions.size(); ++i)
        if (list.Actions[i].action == action)
            return i;
    return std::nullopt;
}

// Returns kInvalidFilter when the action has no entry.
std::uint8_t FilterOfAction(const COMPONENT::ActionList& list, std::uint8_t action)
{
    const std::optional<std::size_t> entry = FindActionEntry(list, action);
    return entry ? list.Actions[*entry].filter : kInvalidFilter;
}

// Delays only the first entry for the action, and does nothing when there is none.
void CooldownAction(COMPONENT::ActionList& list, std::uint8_t action, float t)
{
    if (const std::optional<std::size_t> entry = FindActionEntry(list, action)) {
        list.Actions[*entry].delayed = true;
        list.Actions[*entry].timer = t;
    }
}

// Counts every unit of the side that OpponentFraction returns for fraction, skipping dead ones.
std::size_t CountLivingOpponents(std::uint8_t fraction, const UnitArrays* arrays)
{
    const std::uint8_t opponents = OpponentFraction(fraction);
    std::size_t count = 0;
    for (std::size_t i = 0; i < arrays->Count(); ++i)
        if ((*arrays->characterData)[i].FractionType == opponents && !(*arrays->aiData)[i].IsDead)
            ++count;
    return count;
}

} // namespace KV
