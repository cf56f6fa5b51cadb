// The unit behaviour's four action tables, keyed by (action, class): start,
// update and end callbacks (38 keys each) and the conditions (33 keys: Death
// has none). Filled before main and installed as the board's tables; only read
// afterwards.
#pragma once

#include "kv/board/ActionKey.h"
#include "kv/board/ActionTables.h"

namespace KV {

extern const ActionCallbackTable StartTable;
extern const ActionCallbackTable UpdateTable;
extern const ActionCallbackTable EndTable;
extern const ActionConditionTable ConditionTable;

// The four tables as one set, as the board takes them.
ActionTableSet UnitActionTables();

} // namespace KV
