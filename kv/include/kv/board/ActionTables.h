// What the board needs of the unit behaviour: the four action tables, keyed by
// (action, class). The behaviour code lives above the board and installs its
// tables here before main (InstallActionTables); a BoardSystem takes the
// installed set when it is made, and tests hand it recording tables instead
// (BoardSystem::SetActionTables).
#pragma once

#include "kv/board/ActionKey.h"

#include <cstdint>
#include <map>

namespace KV {

class BoardGraph;
class CommandBuffer;
class EntityManager;
class EventManager;
struct UnitArrays;

// Start, update and end of an action. Structural changes go through the
// board's command buffer and take effect after the board's update.
using ActionCallback = void (*)(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                                CommandBuffer& commands, EventManager& events);
// Whether an action may begin now; changes nothing.
using ActionCondition = bool (*)(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);

using ActionCallbackTable = std::map<ActionKey, ActionCallback>;
using ActionConditionTable = std::map<ActionKey, ActionCondition>;

// Null tables hold nothing.
struct ActionTableSet {
    const ActionCallbackTable* start = nullptr;
    const ActionCallbackTable* update = nullptr;
    const ActionCallbackTable* end = nullptr;
    const ActionConditionTable* condition = nullptr;
};

// The set installed last; all null until the behaviour code installs its own.
const ActionTableSet& InstalledActionTables();
void InstallActionTables(const ActionTableSet& tables);

// The table's entry, or null when it has none.
ActionCallback FindAction(const ActionCallbackTable* table, ActionKey key);
ActionCondition FindCondition(const ActionConditionTable* table, ActionKey key);

} // namespace KV
