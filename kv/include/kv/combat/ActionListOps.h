// Edits of a unit's action list that the action callbacks share. The first
// entry of an action is always the lowest-numbered entry holding it.
#pragma once

#include "kv/board/ActionList.h"
#include "kv/board/UnitArrays.h"

#include <cstdint>
#include <optional>

namespace KV {

// Every entry holding an action other than Idle: on cooldown for t seconds.
void CooldownAllButIdle(COMPONENT::ActionList& list, float t);
// Every entry holding an action, Idle included: on cooldown for t seconds.
void CooldownAll(COMPONENT::ActionList& list, float t);
// Every entry holding an action: active, off cooldown.
void ResetActionList(COMPONENT::ActionList& list);
// Writes the action into the first empty entry (active, timer 0) and yields
// its position; none when the list is full.
std::optional<std::size_t> AddAction(COMPONENT::ActionList& list, std::uint8_t action);
// Removes the first Stun entry by moving every later entry up one place; the
// last entry keeps its value. Nothing happens without a Stun entry.
void RemoveStunEntry(COMPONENT::ActionList& list);
// Position of the first entry with the action; none when absent.
std::optional<std::size_t> FindActionEntry(const COMPONENT::ActionList& list, std::uint8_t action);
// Filter of the first entry with the action; 15 when absent.
std::uint8_t FilterOfAction(const COMPONENT::ActionList& list, std::uint8_t action);
// Puts the first entry of the action on cooldown for t seconds; nothing when absent.
void CooldownAction(COMPONENT::ActionList& list, std::uint8_t action, float t);
// Living units of the opponent side of a unit of the given fraction.
std::size_t CountLivingOpponents(std::uint8_t fraction, const UnitArrays* arrays);

} // namespace KV
