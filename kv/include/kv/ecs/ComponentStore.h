// The pooled component values of every entity: one ComponentPool per pooled type,
// found by type index. It knows nothing of archetypes; the EntityManager decides
// which types an entity holds and keeps the pools in step with that.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "kv/ecs/ComponentPool.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/Json.h"
#include "kv/ecs/Signature.h"

namespace KV {

class EventManager;

class ComponentStore {
public:
    explicit ComponentStore(EventManager* events, std::uint32_t poolCapacity = ComponentPool::kDefaultCapacity);
    ComponentStore(const ComponentStore&) = delete;
    ComponentStore& operator=(const ComponentStore&) = delete;

    // Creates the pool of a pooled registered type; a type that has one keeps it.
    template <class T>
    void CreatePool() { CreatePool(ComponentRegistry::IndexOf<T>()); }
    void CreatePool(std::int32_t typeIndex);

    ComponentPool* FindPool(std::int32_t typeIndex)
    {
        // A negative index wraps past every size.
        const auto slot = static_cast<std::size_t>(typeIndex);
        return slot < byType_.size() ? byType_[slot] : nullptr;
    }
    const ComponentPool* FindPool(std::int32_t typeIndex) const
    {
        return const_cast<ComponentStore*>(this)->FindPool(typeIndex);
    }
    // True when every pooled type of the signature can take one more component,
    // its memory included (reserved here, so the pushes that follow cannot fail).
    // Types without a pool are skipped, as every pool operation skips them.
    bool HasRoomFor(const Signature& signature);

    // Advances whenever any pool's owners or their positions change.
    std::uint64_t GetChangeCount() const { return changes_; }

    // Reserves the entity's slot in the term's pool, holding the type's default
    // value. Nothing for a type without a pool.
    void AddEntity(Entity entity, const ComponentType& term) { AddEntity(entity, term.typeIndex); }
    void AddEntity(Entity entity, std::int32_t typeIndex);
    void AddEntityToPools(Entity entity, const Signature& signature);
    // Appends the entity's component with a copy of the type's size of `bytes`;
    // false when the type has no pool or the pool is full.
    bool AppendComponent(Entity entity, std::int32_t typeIndex, const void* bytes);
    void RemoveComponent(Entity entity, const ComponentType& term) { RemoveComponent(entity, term.typeIndex); }
    void RemoveComponent(Entity entity, std::int32_t typeIndex);
    void RemoveEntityFromPools(Entity entity, const Signature& signature);
    // Copies every component of the signature from source to target, whose slots exist.
    void CopyComponents(Entity target, Entity source, const Signature& signature);
    // Appends, for each entity in order, the address of its component of the type.
    // Entities without one get no entry; a type without a pool appends nothing.
    void GatherComponents(std::int32_t typeIndex, const std::vector<Entity>& entities, std::vector<void*>& out);
    // Scene loading: the slot receives the type's default value, then reads `value`
    // through the component's Deserialize; then ComponentCreateEvent is published.
    // Exceptions of the JSON reader propagate to the caller.
    void ReadComponent(Entity entity, std::int32_t typeIndex, const JsonValue& value);

    // Address of the entity's component of the type; null when it has none.
    void* GetComponentData(Entity entity, std::int32_t typeIndex);
    const void* GetComponentData(Entity entity, std::int32_t typeIndex) const;
    // Overwrites the entity's component with the type's size of bytes; false when it has none.
    bool SetComponentData(Entity entity, std::int32_t typeIndex, const void* bytes);
    bool SetComponentData(Entity entity, const ComponentType& term, const void* bytes)
    {
        return SetComponentData(entity, term.typeIndex, bytes);
    }
    // Owners of the type's pool in slot order; null for a type without a pool.
    const std::vector<Entity>* GetOwners(std::int32_t typeIndex) const;
    // Empties every pool; pools and their memory stay.
    void ClearPools();

    // Typed access to one slot. Get and Set require that the entity owns a slot in
    // T's pool (callers test the archetype first).
    template <class T>
    T GetComponent(Entity entity) const;
    template <class T>
    void SetComponent(Entity entity, const T& value);
    template <class T>
    bool AddComponent(Entity entity, const T& value);
    template <class T>
    void RemoveComponent(Entity entity) { RemoveComponent(entity, ComponentRegistry::IndexOf<T>()); }
    // Stores one copy of each value as the entity's component, each at the end of
    // its type's pool. Every type must have a pool with room (HasRoomFor).
    template <class... Ts>
    void Insert(Entity entity, const Ts&... values);

    std::size_t CommittedBytes() const;

private:
    std::uint64_t changes_ = 0;
    EventManager* events_;
    std::uint32_t poolCapacity_;
    std::vector<std::unique_ptr<ComponentPool>> pools_; // creation order
    std::vector<ComponentPool*> byType_;                // type index -> pool
};

template <class T>
T ComponentStore::GetComponent(Entity entity) const
{
    const void* slot = GetComponentData(entity, ComponentRegistry::IndexOf<T>());
    return slot ? *std::launder(static_cast<const T*>(slot)) : T{};
}

template <class T>
void ComponentStore::SetComponent(Entity entity, const T& value)
{
    if (void* slot = GetComponentData(entity, ComponentRegistry::IndexOf<T>()))
        *std::launder(static_cast<T*>(slot)) = value;
}

template <class T>
bool ComponentStore::AddComponent(Entity entity, const T& value)
{
    ComponentPool* pool = FindPool(ComponentRegistry::IndexOf<T>());
    if (!pool)
        return false;
    void* slot = pool->Push(entity);
    if (!slot)
        return false;
    ::new (slot) T(value);
    return true;
}

template <class... Ts>
void ComponentStore::Insert(Entity entity, const Ts&... values)
{
    (AddComponent<Ts>(entity, values), ...);
}

} // namespace KV
