/*
 * Keeps one ComponentPool per pooled component type and routes each entity-level call to the pool
 * for a type index. pools_ owns the pools, while byType_ is indexed directly by type index and
 * holds a non-owning pointer to each pool, or null where a type has none. Every pool reports into
 * the one change counter changes_. Component data moves as raw bytes: prototype bytes reset a
 * slot, and memcpy copies values between entities. Reading a component from JSON also publishes a
 * component-create event when an EventManager was given.
 */
#include "kv/ecs/ComponentStore.h"

#include <cstring>
#include <iostream>

#include "kv/ecs/EntityEvents.h"
#include "kv/ecs/EventManager.h"

namespace KV {

ComponentStore::ComponentStore(EventManager* events, std::uint32_t poolCapacity)
    : events_(events), poolCapacity_(poolCapacity)
{
}

void ComponentStore::CreatePool(std::int32_t typeIndex)
{
    // Non-pooled types and types that already have a pool are skipped, so a second call for the
    // same type creates no second pool.
    if (!ComponentRegistry::IsPooled(typeIndex) || FindPool(typeIndex))
        return;
    const auto slot = static_cast<std::size_t>(typeIndex);
    // byType_ grows just far enough to reach the slot and pads with null. For example, type index
    // 5 on a table of size 2 resizes it to 6, leaving entries 2 to 4 null.
    if (slot >= byType_.size())
        byType_.resize(slot + 1, nullptr);
    pools_.push_back(std::make_unique<ComponentPool>(typeIndex, ComponentRegistry::SizeAt(typeIndex),
                                                     ComponentRegistry::PrototypeBytes(typeIndex), poolCapacity_));
    // The pool lives on the heap behind a unique_ptr, so this raw pointer stays valid when pools_
    // itself reallocates.
    byType_[slot] = pools_.back().get();
    // All pools share one counter, so a single value reflects pool changes across every type.
    byType_[slot]->SetChangeCounter(&changes_);
}

bool ComponentStore::HasRoomFor(const Signature& signature)
{
    // Stops at the first pooled type whose pool refuses ReserveOne. Types in the signature that
    // have no pool are not checked.
    for (std::int32_t typeIndex : signature) {
        ComponentPool* pool = FindPool(typeIndex);
        if (pool && !pool->ReserveOne())
            return false;
    }
    return true;
}

void ComponentStore::AddEntity(Entity entity, std::int32_t typeIndex)
{
    // Types without a pool are ignored without a message.
    if (ComponentPool* pool = FindPool(typeIndex))
        pool->PushDefault(entity);
}

void ComponentStore::AddEntityToPools(Entity entity, const Signature& signature)
{
    for (std::int32_t typeIndex : signature)
        AddEntity(entity, typeIndex);
}

bool ComponentStore::AppendComponent(Entity entity, std::int32_t typeIndex, const void* bytes)
{
    ComponentPool* pool = FindPool(typeIndex);
    // False both when the type has no pool and when the pool refuses the copy.
    return pool && pool->PushCopy(entity, bytes);
}

void ComponentStore::RemoveComponent(Entity entity, std::int32_t typeIndex)
{
    if (ComponentPool* pool = FindPool(typeIndex))
        pool->Remove(entity);
}

void ComponentStore::RemoveEntityFromPools(Entity entity, const Signature& signature)
{
    for (std::int32_t typeIndex : signature)
        RemoveComponent(entity, typeIndex);
}

void ComponentStore::CopyComponents(Entity target, Entity source, const Signature& signature)
{
    for (std::int32_t typeIndex : signature) {
        ComponentPool* pool = FindPool(typeIndex);
        if (!pool)
            continue;
        void* to = pool->Find(target);
        const void* from = pool->Find(source);
        // Skipped when either entity lacks the component. It is also skipped when both resolve to
        // the same slot, which would otherwise be a memcpy onto itself.
        if (to && from && to != from)
            std::memcpy(to, from, pool->ComponentSize());
    }
}

void ComponentStore::GatherComponents(std::int32_t typeIndex, const std::vector<Entity>& entities,
                                      std::vector<void*>& out)
{
    ComponentPool* pool = FindPool(typeIndex);
    if (!pool)
        return;
    // Reserves for the case where every entity is found. Entities without a slot are skipped, so
    // out can end up shorter than entities. out is appended to, not cleared.
    out.reserve(out.size() + entities.size());
    for (Entity entity : entities)
        if (void* slot = pool->Find(entity))
            out.push_back(slot);
}

void ComponentStore::ReadComponent(Entity entity, std::int32_t typeIndex, const JsonValue& value)
{
    ComponentPool* pool = FindPool(typeIndex);
    void* slot = pool ? pool->Find(entity) : nullptr;
    if (!slot)
        return;
    // The slot is reset to the prototype first, so any field the JSON leaves out keeps its default
    // rather than its old value.
    std::memcpy(slot, ComponentRegistry::PrototypeBytes(typeIndex), pool->ComponentSize());
    // The slot now holds a complete object of the type, so its own reader applies.
    ComponentRegistry::AsComponent(typeIndex, slot)->Deserialize(value);
    // The event is only sent when an EventManager was supplied. The registered type_info is
    // dereferenced without a check.
    if (events_)
        events_->Publish(EventManager::New<EVENT::ComponentCreateEvent>(entity, *ComponentRegistry::TypeAt(typeIndex)));
}

void* ComponentStore::GetComponentData(Entity entity, std::int32_t typeIndex)
{
    ComponentPool* pool = FindPool(typeIndex);
    return pool ? pool->Find(entity) : nullptr;
}

const void* ComponentStore::GetComponentData(Entity entity, std::int32_t typeIndex) const
{
    // The const overload reuses the non-const lookup, which does not modify anything.
    return const_cast<ComponentStore*>(this)->GetComponentData(entity, typeIndex);
}

bool ComponentStore::SetComponentData(Entity entity, std::int32_t typeIndex, const void* bytes)
{
    ComponentPool* pool = FindPool(typeIndex);
    void* slot = pool ? pool->Find(entity) : nullptr;
    if (!slot || !bytes)
        return false;
    // Skips the copy when the caller passed the slot itself.
    if (slot != bytes)
        std::memcpy(slot, bytes, pool->ComponentSize());
    return true;
}

const std::vector<Entity>* ComponentStore::GetOwners(std::int32_t typeIndex) const
{
    const ComponentPool* pool = FindPool(typeIndex);
    // Returns a pointer into the pool's own owner list, or null when the type has no pool.
    return pool ? &pool->Owners() : nullptr;
}

void ComponentStore::ClearPools()
{
    // The pools stay registered and are only emptied.
    for (auto& pool : pools_)
        pool->Clear();
}

std::size_t ComponentStore::CommittedBytes() const
{
    std::size_t bytes = 0;
    for (const auto& pool : pools_)
        bytes += pool->CommittedBytes();
    return bytes;
}

} // namespace KV
