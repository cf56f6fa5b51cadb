#include "kv/ecs/EntityManager.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/PrefabRecord.h"

namespace KV {

EntityManager::EntityManager(EventManager* events, std::uint32_t poolCapacity)
    : events_(events), store_(std::make_unique<ComponentStore>(events, poolCapacity))
{
}

EntityManager::~EntityManager() = default;

void EntityManager::Initialize(WorldCore* world, std::uint32_t capacity)
{
    world_ = world;
    table_.reserve(capacity);
    capacity_ = capacity;
    initialized_ = true;
}

void EntityManager::Shutdown()
{
    // Releases the pools; the manager stays usable (and empty) for late callers.
    table_.clear();
    freeSlots_.clear();
    archetypes_.clear();
    archetypeIndex_.clear();
    sharedStore_.Clear();
    store_ = std::make_unique<ComponentStore>(events_, 0);
}

bool EntityManager::IsAlive(Entity entity) const
{
    if (entity.index == 0 || entity.index > table_.size())
        return false;
    const EntityRecord& record = RecordOf(entity);
    return record.generation == entity.generation && !record.dead;
}

Entity EntityManager::TakeSlot(std::uint32_t componentCount, std::int32_t archetype)
{
    if (freeSlots_.size() > kFreeSlotReuseThreshold) {
        const std::uint32_t slot = freeSlots_.front();
        freeSlots_.pop_front();
        EntityRecord& record = table_[slot - 1];
        record.componentCount = componentCount;
        record.archetype = archetype;
        record.dead = 0;
        return Entity{slot, record.generation};
    }
    table_.push_back(EntityRecord{freshGeneration_, componentCount, archetype, 0, 0});
    return Entity{static_cast<std::uint32_t>(table_.size()), freshGeneration_};
}

void EntityManager::List(Entity entity, std::int32_t archetype)
{
    Archetype& target = archetypes_[static_cast<std::size_t>(archetype)];
    EntityRecord& record = RecordOf(entity);
    record.archetype = archetype;
    record.row = static_cast<std::uint32_t>(target.entities.size());
    target.entities.push_back(entity);
}

void EntityManager::Unlist(Entity entity)
{
    const EntityRecord& record = RecordOf(entity);
    if (record.archetype < 0)
        return;
    Archetype& source = archetypes_[static_cast<std::size_t>(record.archetype)];
    source.entities[record.row] = InvalidEntity;
    ++source.holes;
    if (source.holes * 2 > source.entities.size())
        Compact(record.archetype);
}

void EntityManager::Compact(std::int32_t archetype)
{
    Archetype& target = archetypes_[static_cast<std::size_t>(archetype)];
    if (target.holes == 0)
        return;
    std::uint32_t row = 0;
    for (Entity entity : target.entities) {
        if (entity == InvalidEntity)
            continue;
        target.entities[row] = entity;
        RecordOf(entity).row = row;
        ++row;
    }
    target.entities.resize(row);
    target.holes = 0;
}

std::int32_t EntityManager::FindOrAddArchetype(const Signature& signature)
{
    auto found = archetypeIndex_.find(signature);
    if (found != archetypeIndex_.end())
        return found->second;
    const auto index = static_cast<std::int32_t>(archetypes_.size());
    archetypes_.push_back(Archetype{signature, {}, 0});
    archetypeIndex_.emplace(signature, index);
    return index;
}

ArchetypeHandle EntityManager::GetOrCreateArchetype(std::span<const ComponentType> terms)
{
    Signature signature;
    for (const ComponentType& term : terms)
        signature.insert(term.typeIndex);
    return ArchetypeHandle{FindOrAddArchetype(signature), static_cast<std::int32_t>(terms.size())};
}

void EntityManager::MoveToArchetype(Entity entity, const Signature& signature)
{
    const std::int32_t archetype = FindOrAddArchetype(signature);
    Unlist(entity);
    List(entity, archetype);
}

bool EntityManager::HasPool(std::int32_t typeIndex, std::string_view typeName) const
{
    if (store_->FindPool(typeIndex))
        return true;
    std::cout << "EntityManager: " << typeName << " has no pool (not registered as a pooled component)"
              << std::endl;
    return false;
}

const std::type_info& EntityManager::TypeOf(const ComponentType& term) const
{
    if (term.type)
        return *term.type;
    const std::type_info* registered = ComponentRegistry::TypeAt(term.typeIndex);
    return registered ? *registered : typeid(void);
}

Entity EntityManager::CreateEntity()
{
    const std::int32_t archetype = FindOrAddArchetype(Signature{});
    const Entity entity = TakeSlot(0, archetype);
    List(entity, archetype);
    Publish<EVENT::EntityCreateEvent>(entity);
    return entity;
}

Entity EntityManager::CreateEntityInArchetype(ArchetypeHandle handle)
{
    if (handle.archetype < 0 || handle.archetype >= GetArchetypeCount()) {
        std::cout << "EntityManager: no archetype " << handle.archetype << ": no entity created" << std::endl;
        return InvalidEntity;
    }
    const Signature& signature = archetypes_[static_cast<std::size_t>(handle.archetype)].signature;
    if (!store_->HasRoomFor(signature))
        return InvalidEntity;
    const Entity entity = TakeSlot(static_cast<std::uint32_t>(std::max(handle.componentCount, 0)), handle.archetype);
    List(entity, handle.archetype);
    store_->AddEntityToPools(entity, signature);
    Publish<EVENT::EntityCreateEvent>(entity);
    return entity;
}

Entity EntityManager::CloneEntity(Entity source)
{
    if (!IsAlive(source))
        return InvalidEntity;
    const EntityRecord& original = RecordOf(source);
    const std::int32_t archetype = original.archetype;
    if (!store_->HasRoomFor(archetypes_[static_cast<std::size_t>(archetype)].signature))
        return InvalidEntity;
    const Entity entity = TakeSlot(original.componentCount, archetype);
    List(entity, archetype);
    store_->AddEntityToPools(entity, archetypes_[static_cast<std::size_t>(archetype)].signature);
    Publish<EVENT::EntityCreateEvent>(entity);
    // Handlers may have changed either entity: copy what both still hold.
    if (const Signature* signature = GetSignature(entity); signature && IsAlive(source))
        store_->CopyComponents(entity, source, *signature);
    return entity;
}

Entity EntityManager::InstantiatePrefab(const Prefab& prefab)
{
    // A record whose count exceeds its stored entities creates only those.
    const std::size_t count = std::min<std::size_t>(
        {prefab.entityCount, prefab.signatures.size(), prefab.entityData.size()});
    Entity first = InvalidEntity;
    for (std::size_t n = 0; n < count; ++n) {
        const Signature& signature = prefab.signatures[n];
        const std::int32_t archetype = FindOrAddArchetype(signature);
        if (!store_->HasRoomFor(signature))
            break;
        const Entity entity = TakeSlot(static_cast<std::uint32_t>(signature.size()), archetype);
        List(entity, archetype);
        store_->AddEntityToPools(entity, signature);

        const PrefabEntityData& data = prefab.entityData[n];
        std::size_t offset = 0;
        for (std::int32_t typeIndex : data.types) {
            const std::size_t size = ComponentRegistry::SizeAt(typeIndex);
            if (size == 0 || offset + size > data.values.size()) {
                std::cout << "EntityManager: prefab entity " << n << " holds fewer values than its types name"
                          << std::endl;
                break;
            }
            if (signature.contains(typeIndex))
                store_->SetComponentData(entity, typeIndex, data.values.data() + offset);
            offset += size;
        }

        for (std::int32_t typeIndex : signature)
            if (const std::type_info* type = ComponentRegistry::TypeAt(typeIndex))
                Publish<EVENT::ComponentCreateEvent>(entity, *type);
        Publish<EVENT::EntityCreateEvent>(entity);
        if (n == 0)
            first = entity;
    }
    return first;
}

void EntityManager::RemoveEntity(Entity entity)
{
    if (!IsAlive(entity))
        return;
    Publish<EVENT::EntityRemoveEvent>(entity);
    if (!IsAlive(entity))
        return; // a handler removed it already
    EntityRecord& record = RecordOf(entity);
    const Signature signature = archetypes_[static_cast<std::size_t>(record.archetype)].signature;
    ++record.generation;
    Unlist(entity);
    record.archetype = -1;
    record.dead = 1;
    freeSlots_.push_back(entity.index);
    store_->RemoveEntityFromPools(entity, signature);
}

void EntityManager::AddComponent(Entity entity, const ComponentType& term, const void* bytes)
{
    if (!IsAlive(entity))
        return;
    const std::int32_t typeIndex = term.typeIndex;
    const Signature current = archetypes_[static_cast<std::size_t>(RecordOf(entity).archetype)].signature;
    if (current.contains(typeIndex)) {
        if (bytes)
            store_->SetComponentData(entity, typeIndex, bytes);
        return;
    }
    if (typeIndex < 0) {
        std::cout << "EntityManager: cannot add a component of unregistered type " << TypeOf(term).name()
                  << std::endl;
        return;
    }
    // Shared types have no pool: the signature alone says the entity holds one.
    if (!ComponentRegistry::IsShared(typeIndex)) {
        if (!HasPool(typeIndex, ComponentRegistry::NameAt(typeIndex)))
            return;
        const void* value = bytes ? bytes : ComponentRegistry::PrototypeBytes(typeIndex);
        if (!store_->AppendComponent(entity, typeIndex, value))
            return;
    }
    ++RecordOf(entity).componentCount;
    Signature next = current;
    next.insert(typeIndex);
    MoveToArchetype(entity, next);
    Publish<EVENT::ComponentCreateEvent>(entity, TypeOf(term));
}

void EntityManager::SetComponentData(Entity entity, const ComponentType& term, const void* bytes)
{
    const Signature* signature = GetSignature(entity);
    if (signature && signature->contains(term.typeIndex))
        store_->SetComponentData(entity, term.typeIndex, bytes);
}

void EntityManager::RemoveComponent(Entity entity, const ComponentType& term)
{
    if (!IsAlive(entity))
        return;
    Publish<EVENT::ComponentRemoveEvent>(entity, TypeOf(term));
    const Signature* signature = GetSignature(entity); // handlers may have changed it
    if (!signature || !signature->contains(term.typeIndex))
        return;
    Signature next = *signature;
    next.erase(term.typeIndex);
    store_->RemoveComponent(entity, term.typeIndex);
    --RecordOf(entity).componentCount;
    MoveToArchetype(entity, next);
}

void EntityManager::FillQuery(EntityQuery& query)
{
    // Later archetypes go in front of earlier ones and of what the list held.
    std::vector<Entity> earlier;
    if (!query.entities.empty())
        earlier.swap(query.entities);
    for (std::int32_t archetype = GetArchetypeCount() - 1; archetype >= 0; --archetype) {
        if (!query.Matches(archetypes_[static_cast<std::size_t>(archetype)].signature))
            continue;
        const std::vector<Entity>& members = GetArchetypeEntities(archetype);
        query.entities.insert(query.entities.end(), members.begin(), members.end());
    }
    query.entities.insert(query.entities.end(), earlier.begin(), earlier.end());
}

void EntityManager::RefreshQuery(EntityQuery& query)
{
    FillQuery(query);
    query.count = query.entities.size();
    for (std::int32_t typeIndex : query.required) {
        if (typeIndex < 0)
            continue;
        // Columns emptied by the last Reset are filled again, keeping their memory.
        const std::size_t column = query.typeOrder.size();
        query.typeOrder.push_back(typeIndex);
        if (column == query.componentArrays.size())
            query.componentArrays.emplace_back();
        query.componentArrays[column].clear();
        store_->GatherComponents(typeIndex, query.entities, query.componentArrays[column]);
    }
}

std::vector<Entity> EntityManager::GetAllEntities() const
{
    std::vector<Entity> entities;
    entities.reserve(GetAliveCount());
    for (std::size_t i = 0; i < table_.size(); ++i)
        if (!table_[i].dead)
            entities.push_back(Entity{static_cast<std::uint32_t>(i + 1), table_[i].generation});
    return entities;
}

void EntityManager::Clear()
{
    Publish<EVENT::EntityClearEvent>();
    for (const EntityRecord& record : table_)
        freshGeneration_ = std::max(freshGeneration_, record.generation + 1);
    table_.clear();
    freeSlots_.clear();
    archetypes_.clear();
    archetypeIndex_.clear();
    store_->ClearPools();
    sharedStore_.Clear();
}

const Signature& EntityManager::GetArchetypeSignature(std::int32_t archetype) const
{
    return archetypes_.at(static_cast<std::size_t>(archetype)).signature;
}

const std::vector<Entity>& EntityManager::GetArchetypeEntities(std::int32_t archetype)
{
    Archetype& target = archetypes_.at(static_cast<std::size_t>(archetype));
    Compact(archetype);
    return target.entities;
}

const Signature* EntityManager::GetSignature(Entity entity) const
{
    if (!IsAlive(entity))
        return nullptr;
    return &archetypes_[static_cast<std::size_t>(RecordOf(entity).archetype)].signature;
}

std::uint32_t EntityManager::GetComponentCount(std::uint32_t slot) const
{
    return slot == 0 || slot > table_.size() ? 0 : table_[slot - 1].componentCount;
}

std::int32_t EntityManager::GetArchetypeIndex(std::uint32_t slot) const
{
    return slot == 0 || slot > table_.size() ? -1 : table_[slot - 1].archetype;
}

std::uint32_t EntityManager::GetAliveCount() const
{
    return static_cast<std::uint32_t>(table_.size() - freeSlots_.size());
}

} // namespace KV
