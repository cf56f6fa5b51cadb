#include "kv/board/ActionTables.h"

namespace KV {

namespace {

// Function-local, so an installer that runs during static initialisation
// always finds it constructed.
ActionTableSet& Installed()
{
    static ActionTableSet tables;
    return tables;
}

template <class Table>
typename Table::mapped_type Find(const Table* table, ActionKey key)
{
    if (table == nullptr)
        return nullptr;
    const auto found = table->find(key);
    return found == table->end() ? nullptr : found->second;
}

} // namespace

const ActionTableSet& InstalledActionTables() { return Installed(); }

void InstallActionTables(const ActionTableSet& tables) { Installed() = tables; }

ActionCallback FindAction(const ActionCallbackTable* table, ActionKey key) { return Find(table, key); }

ActionCondition FindCondition(const ActionConditionTable* table, ActionKey key) { return Find(table, key); }

} // namespace KV
