/*
 * Keeps, for each shared component type, a table of instances plus two parallel lists: the owning
 * entities, and the instance index each one uses. Tables are made only for types that
 * ComponentRegistry::IsShared accepts. They are found by a linear scan of tableTypes_, whose
 * positions match those of tables_. AddInstance appends an instance and returns its index;
 * AddOwner or SetInstanceIndex then bind an entity to that index. GetInstance follows entity to
 * index to instance and returns null at any missing step.
 */
#include "kv/ecs/SharedComponentStore.h"

#include <algorithm>

namespace KV {
namespace {

// Position of the entity's entry in the table, or -1.
std::ptrdiff_t FindOwner(const SharedComponentTable& table, Entity entity)
{
    auto found = std::find(table.owners.begin(), table.owners.end(), entity);
    return found == table.owners.end() ? -1 : found - table.owners.begin();
}

} // namespace

void SharedComponentStore::CreateTable(std::int32_t typeIndex)
{
    // Non-shared types and repeated calls for one type do nothing, so each type has at most one
    // table.
    if (!ComponentRegistry::IsShared(typeIndex) || FindTable(typeIndex))
        return;
    // tableTypes_ and tables_ grow together; FindTable relies on their positions matching.
    tableTypes_.push_back(typeIndex);
    tables_.push_back(std::make_unique<SharedComponentTable>());
}

SharedComponentTable* SharedComponentStore::FindTable(std::int32_t typeIndex)
{
    auto found = std::find(tableTypes_.begin(), tableTypes_.end(), typeIndex);
    return found == tableTypes_.end() ? nullptr : tables_[static_cast<std::size_t>(found - tableTypes_.begin())].get();
}

const SharedComponentTable* SharedComponentStore::FindTable(std::int32_t typeIndex) const
{
    // Reuses the non-const lookup; nothing is written through the cast-away this.
    return const_cast<SharedComponentStore*>(this)->FindTable(typeIndex);
}

ISharedComponentData* SharedComponentStore::GetInstance(std::int32_t typeIndex, Entity entity)
{
    SharedComponentTable* table = FindTable(typeIndex);
    if (!table)
        return nullptr;
    const std::ptrdiff_t position = FindOwner(*table, entity);
    if (position < 0)
        return nullptr;
    const std::int32_t instance = table->instanceIndex[static_cast<std::size_t>(position)];
    // An owner may hold -1 or an index AddInstance never returned, so the index is range-checked
    // before use.
    if (instance < 0 || static_cast<std::size_t>(instance) >= table->instances.size())
        return nullptr;
    return table->instances[static_cast<std::size_t>(instance)].get();
}

std::int32_t SharedComponentStore::GetInstanceIndex(std::int32_t typeIndex, Entity entity) const
{
    const SharedComponentTable* table = FindTable(typeIndex);
    if (!table)
        return -1;
    const std::ptrdiff_t position = FindOwner(*table, entity);
    // Unlike GetInstance, this returns the stored index unchecked, so it may lie outside the
    // instances list.
    return position < 0 ? -1 : table->instanceIndex[static_cast<std::size_t>(position)];
}

void SharedComponentStore::AddOwner(Entity entity, std::int32_t typeIndex, std::int32_t instanceIndex)
{
    // FindOwner returns the first match, so a repeated call for one entity leaves a later entry
    // that lookups never reach; SetInstanceIndex updates in place instead.
    if (SharedComponentTable* table = FindTable(typeIndex)) {
        table->owners.push_back(entity);
        table->instanceIndex.push_back(instanceIndex);
    }
}

void SharedComponentStore::SetInstanceIndex(Entity entity, std::int32_t typeIndex, std::int32_t instanceIndex)
{
    SharedComponentTable* table = FindTable(typeIndex);
    if (!table)
        return;
    const std::ptrdiff_t position = FindOwner(*table, entity);
    if (position < 0) {
        table->owners.push_back(entity);
        table->instanceIndex.push_back(instanceIndex);
    } else {
        table->instanceIndex[static_cast<std::size_t>(position)] = instanceIndex;
    }
}

std::int32_t SharedComponentStore::AddInstance(std::int32_t typeIndex, std::unique_ptr<ISharedComponentData> instance)
{
    SharedComponentTable* table = FindTable(typeIndex);
    if (!table || !instance)
        return -1;
    table->instances.push_back(std::move(instance));
    // The new instance's index is the last position, e.g. 0 for the first instance added to an
    // empty table.
    return static_cast<std::int32_t>(table->instances.size() - 1);
}

void SharedComponentStore::Clear()
{
    // The tables themselves stay registered, so FindTable still finds each type after a clear.
    for (auto& table : tables_) {
        table->instanceIndex.clear();
        table->owners.clear();
        table->instances.clear();
    }
}

} // namespace KV
