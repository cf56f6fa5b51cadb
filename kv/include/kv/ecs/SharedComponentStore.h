// Shared components: per shared type a list of heap instances and, per entity,
// the index of the instance it uses, so many entities can use one description.
// Entries of removed entities stay until the next Clear; their ids are stale and
// never match again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kv/ecs/ComponentData.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/Entity.h"

namespace KV {

struct SharedComponentTable {
    std::vector<std::unique_ptr<ISharedComponentData>> instances;
    std::vector<Entity> owners;
    std::vector<std::int32_t> instanceIndex; // parallel to owners
};

class SharedComponentStore {
public:
    template <class T>
    void CreateTable() { CreateTable(ComponentRegistry::IndexOf<T>()); }
    // Creates the table of a shared registered type; a type that has one keeps it.
    void CreateTable(std::int32_t typeIndex);

    // The instance the entity uses; null without a table, an entry or a valid index.
    template <class T>
    T* GetSharedComponent(Entity entity)
    {
        return static_cast<T*>(GetInstance(ComponentRegistry::IndexOf<T>(), entity));
    }
    ISharedComponentData* GetInstance(std::int32_t typeIndex, Entity entity);
    // The entity's instance index; -1 when it has no entry.
    std::int32_t GetInstanceIndex(std::int32_t typeIndex, Entity entity) const;
    void AddOwner(Entity entity, std::int32_t typeIndex, std::int32_t instanceIndex);
    // Overwrites the entity's index, or adds the entity with that index.
    void SetInstanceIndex(Entity entity, std::int32_t typeIndex, std::int32_t instanceIndex);
    // Appends an instance to the type's table; its index, or -1 without a table.
    std::int32_t AddInstance(std::int32_t typeIndex, std::unique_ptr<ISharedComponentData> instance);

    SharedComponentTable* FindTable(std::int32_t typeIndex);
    const SharedComponentTable* FindTable(std::int32_t typeIndex) const;
    // Type indices of the tables, in creation order.
    const std::vector<std::int32_t>& TableTypes() const { return tableTypes_; }

    // Empties every table (instances deleted); the tables stay.
    void Clear();

private:
    std::vector<std::int32_t> tableTypes_;
    std::vector<std::unique_ptr<SharedComponentTable>> tables_; // parallel to tableTypes_
};

} // namespace KV
