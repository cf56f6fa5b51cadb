/*
 * Tracks entities as 1-based slots with a generation, groups them into archetypes by component
 * signature, and leaves component bytes to a ComponentStore. table_ holds each slot's component
 * count and its row in its archetype's list; hot_ holds its generation and archetype, with -1
 * marking a freed slot. Removal leaves holes in an archetype's list, which is compacted once holes
 * outnumber live rows, and add/remove transitions between archetypes are cached per type. version_
 * increases on each listing change, so RefreshQuery can reuse cached results. Events fire around
 * structural changes, and liveness is rechecked afterwards because handlers may alter entities.
 */
#include "kv/ecs/EntityManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/PrefabRecord.h"

namespace KV {

EntityManager::EntityManager(EventManager* events, std::uint32_t poolCapacity)
    : events_(events), store_(std::make_unique<ComponentStore>(events, poolCapacity))
{
    // Each store counts its versions from its own starting point, so a query
    // cache taken from a store that has gone never matches a later one that
    // happens to live at the same address.
    static std::uint64_t stores = 0;
    // The store counter fills the upper 32 bits and per-change increments use the lower ones. For
    // example, the second manager created starts at 2 << 32 = 8589934592.
    version_ = ++stores << 32;
}

EntityManager::~EntityManager() = default;

void EntityManager::Initialize(WorldCore* world, std::uint32_t capacity)
{
    world_ = world;
    // Only reserves memory; the capacity sets no limit on entity count.
    table_.reserve(capacity);
    hot_.reserve(capacity);
    capacity_ = capacity;
    initialized_ = true;
}

void EntityManager::ForgetArchetypes()
{
    archetypes_.clear();
    archetypeIndex_.clear();
    // -1 makes the next CreateEntity find or add the empty archetype again.
    emptyArchetype_ = -1;
    listArchetypes_.clear();
    // Bumping the version stops any cached query result from matching the forgotten archetypes.
    ++version_;
}

void EntityManager::Shutdown()
{
    // Releases the pools; the manager stays usable (and empty) for late callers.
    table_.clear();
    hot_.clear();
    freeSlots_.clear();
    ForgetArchetypes();
    sharedStore_.Clear();
    // The old store and its pools are destroyed here. The replacement has pool capacity 0 and
    // holds no pools.
    store_ = std::make_unique<ComponentStore>(events_, 0);
}

bool EntityManager::IsAlive(Entity entity) const
{
    return HotOf(entity) != nullptr;
}

std::size_t EntityManager::NextListSlot()
{
    // One counter is shared by every manager, and each call returns a new value.
    static std::size_t next = 0;
    return next++;
}

Entity EntityManager::TakeSlot(std::uint32_t componentCount, std::int32_t archetype)
{
    // Freed slots are reused only once more than kFreeSlotReuseThreshold are waiting, oldest
    // first. Their generation was already raised on removal, so handles to the old entity do not
    // match.
    if (freeSlots_.size() > kFreeSlotReuseThreshold) {
        const std::uint32_t slot = freeSlots_.front();
        freeSlots_.pop_front();
        table_[slot - 1].componentCount = componentCount;
        HotRecord& hot = hot_[slot - 1];
        hot.archetype = archetype;
        return Entity{slot, hot.generation};
    }
    // The new slot's index is the table size after the push, so indices start at 1 and 0 is never
    // handed out.
    table_.push_back(EntityRecord{componentCount, 0});
    hot_.push_back(HotRecord{freshGeneration_, archetype});
    return Entity{static_cast<std::uint32_t>(table_.size()), freshGeneration_};
}

void EntityManager::List(Entity entity, std::int32_t archetype)
{
    Archetype& target = archetypes_[static_cast<std::size_t>(archetype)];
    // row is the entity's position in the archetype's list, which Unlist uses to find it.
    hot_[entity.index - 1].archetype = archetype;
    RecordOf(entity).row = static_cast<std::uint32_t>(target.entities.size());
    target.entities.push_back(entity);
    ++version_;
}

void EntityManager::Unlist(Entity entity)
{
    const std::int32_t archetype = hot_[entity.index - 1].archetype;
    // An archetype of -1 means the entity is in no list.
    if (archetype < 0)
        return;
    Archetype& source = archetypes_[static_cast<std::size_t>(archetype)];
    // Leaving a hole instead of erasing keeps every other entity's row valid.
    source.entities[RecordOf(entity).row] = InvalidEntity;
    ++source.holes;
    ++version_;
    // Compacts once holes exceed half the list. For example, 3 holes in 5 entries gives 6 > 5, so
    // it compacts; 2 holes gives 4 and waits.
    if (source.holes * 2 > source.entities.size())
        Compact(archetype);
}

void EntityManager::Compact(std::int32_t archetype)
{
    // Rows change, the listed entities and their order do not: no new version.
    Archetype& target = archetypes_[static_cast<std::size_t>(archetype)];
    if (target.holes == 0)
        return;
    // Survivors move down in their existing order, and each record's row is rewritten to match.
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
    // mask has one bit per type, 64 types per word. For example, type 70 sets bit 6 of word 1.
    Archetype archetype{signature, {}, {}, 0, {}, {}};
    for (std::int32_t typeIndex : signature) {
        // Negative indices stay in the signature but get no bit in the mask.
        if (typeIndex < 0)
            continue;
        const auto word = static_cast<std::size_t>(typeIndex) >> 6;
        if (word >= archetype.mask.size())
            archetype.mask.resize(word + 1, 0);
        archetype.mask[word] |= std::uint64_t{1} << (typeIndex & 63);
    }
    archetypes_.push_back(std::move(archetype));
    archetypeIndex_.emplace(signature, index);
    return index;
}

ArchetypeHandle EntityManager::GetOrCreateArchetype(std::span<const ComponentType> terms)
{
    Signature signature;
    for (const ComponentType& term : terms)
        signature.insert(term.typeIndex);
    // The component count is the number of terms. A repeated term counts again even though the
    // signature holds it once.
    return ArchetypeHandle{FindOrAddArchetype(signature), static_cast<std::int32_t>(terms.size())};
}

std::int32_t EntityManager::AddTransition(std::int32_t archetype, std::int32_t typeIndex)
{
    const auto from = static_cast<std::size_t>(archetype);
    const auto type = static_cast<std::size_t>(typeIndex);
    // A cached edge is used when present; -1 marks an edge not yet computed.
    if (type < archetypes_[from].onAdd.size() && archetypes_[from].onAdd[type] >= 0)
        return archetypes_[from].onAdd[type];
    Signature next = archetypes_[from].signature;
    next.insert(typeIndex);
    const std::int32_t target = FindOrAddArchetype(next); // may move archetypes_
    // The edge vector is looked up only after FindOrAddArchetype, because a reference taken
    // earlier could dangle.
    std::vector<std::int32_t>& edges = archetypes_[from].onAdd;
    if (type >= edges.size())
        edges.resize(type + 1, -1);
    edges[type] = target;
    return target;
}

std::int32_t EntityManager::RemoveTransition(std::int32_t archetype, std::int32_t typeIndex)
{
    const auto from = static_cast<std::size_t>(archetype);
    const auto type = static_cast<std::size_t>(typeIndex);
    if (type < archetypes_[from].onRemove.size() && archetypes_[from].onRemove[type] >= 0)
        return archetypes_[from].onRemove[type];
    Signature next = archetypes_[from].signature;
    next.erase(typeIndex);
    const std::int32_t target = FindOrAddArchetype(next); // may move archetypes_
    std::vector<std::int32_t>& edges = archetypes_[from].onRemove;
    if (type >= edges.size())
        edges.resize(type + 1, -1);
    edges[type] = target;
    return target;
}

void EntityManager::MoveToArchetype(Entity entity, std::int32_t archetype)
{
    // Both steps bump version_, and the entity gets the next row at the end of the target list.
    Unlist(entity);
    List(entity, archetype);
}

bool EntityManager::HasPool(std::int32_t typeIndex, std::string_view typeName) const
{
    // Negative indices are reported once per name. Other missing pools print every time.
    if (store_->FindPool(typeIndex))
        return true;
    if (typeIndex < 0) {
        ReportUnregistered(typeName);
        return false;
    }
    std::cout << "EntityManager: " << typeName << " has no pool (not registered as a pooled component)"
              << std::endl;
    return false;
}

void EntityManager::ReportUnregistered(const std::type_info& type, std::string_view typeName)
{
    if (!typeName.empty()) {
        ReportUnregistered(typeName);
        return;
    }
    // Only a type_info to go by: name it as the source does, not mangled.
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, released with free. The mangled name is used if
    // demangling fails.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    ReportUnregistered(name);
}

void EntityManager::ReportUnregistered(std::string_view typeName) const
{
    // Each name is printed only the first time it is reported; later reports of the same name are
    // silent.
    if (reportedUnregistered_.emplace(typeName).second)
        std::cout << "EntityManager: " << typeName << " is not a registered component type; it is not stored"
                  << std::endl;
}

const std::type_info& EntityManager::TypeOf(const ComponentType& term) const
{
    if (term.type)
        return *term.type;
    const std::type_info* registered = ComponentRegistry::TypeAt(term.typeIndex);
    // typeid(void) stands in when neither the term nor the registry supplies a type.
    return registered ? *registered : typeid(void);
}

Entity EntityManager::CreateEntity()
{
    // The empty archetype is created on first use and its index is kept.
    if (emptyArchetype_ < 0)
        emptyArchetype_ = FindOrAddArchetype(Signature{});
    const Entity entity = TakeSlot(0, emptyArchetype_);
    List(entity, emptyArchetype_);
    // The event fires after listing, so handlers see a live entity.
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
    // Room is checked before a slot is taken, so a refusal leaves no half-created entity.
    if (!store_->HasRoomFor(signature))
        return InvalidEntity;
    // A negative component count in the handle is clamped to 0.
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
    // The clone gets the source's archetype and count. It first receives default components, which
    // are then overwritten by copies.
    const std::int32_t archetype = hot_[source.index - 1].archetype;
    const std::uint32_t componentCount = RecordOf(source).componentCount;
    if (!store_->HasRoomFor(archetypes_[static_cast<std::size_t>(archetype)].signature))
        return InvalidEntity;
    const Entity entity = TakeSlot(componentCount, archetype);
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
        // The record keeps the names it could not resolve (-1); the entity
        // holds only the types this program knows.
        Signature known;
        // Only the first element is checked, which relies on the signature iterating in ascending
        // order so that any -1 comes first.
        const bool hasUnknown = !prefab.signatures[n].empty() && *prefab.signatures[n].begin() < 0;
        if (hasUnknown)
            for (std::int32_t typeIndex : prefab.signatures[n])
                if (typeIndex >= 0)
                    known.insert(typeIndex);
        const Signature& signature = hasUnknown ? known : prefab.signatures[n];
        const std::int32_t archetype = FindOrAddArchetype(signature);
        // A refusal stops the whole prefab. Entities already created stay.
        if (!store_->HasRoomFor(signature))
            break;
        const Entity entity = TakeSlot(static_cast<std::uint32_t>(signature.size()), archetype);
        List(entity, archetype);
        store_->AddEntityToPools(entity, signature);

        const PrefabEntityData& data = prefab.entityData[n];
        // Values are packed back to back in types order. For example, sizes 12 and 8 put the
        // second at offset 12 and need 20 bytes.
        std::size_t offset = 0;
        for (std::int32_t typeIndex : data.types) {
            const std::size_t size = ComponentRegistry::SizeAt(typeIndex);
            if (size == 0 || offset + size > data.values.size()) {
                std::cout << "EntityManager: prefab entity " << n << " holds fewer values than its types name"
                          << std::endl;
                break;
            }
            // Types the entity does not hold still advance the offset, keeping later values
            // aligned.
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
    // Returns the prefab's first entity, or InvalidEntity when none was created.
    return first;
}

void EntityManager::RemoveEntity(Entity entity)
{
    if (!IsAlive(entity))
        return;
    // The event fires while the entity is still intact, so handlers can read its components.
    Publish<EVENT::EntityRemoveEvent>(entity);
    if (!IsAlive(entity))
        return; // a handler removed it already
    HotRecord& hot = hot_[entity.index - 1];
    // Nothing below adds archetypes, so the signature stays where it is.
    const Signature& signature = archetypes_[static_cast<std::size_t>(hot.archetype)].signature;
    Unlist(entity);
    // Raising the generation makes every existing handle to this slot stale before the slot is
    // queued for reuse.
    ++hot.generation;
    hot.archetype = -1;
    freeSlots_.push_back(entity.index);
    store_->RemoveEntityFromPools(entity, signature);
}

void EntityManager::AddComponent(Entity entity, const ComponentType& term, const void* bytes)
{
    AddComponentAt(entity, term.typeIndex, TypeOf(term), term.typeName, bytes);
}

void EntityManager::AddComponentAt(Entity entity, std::int32_t typeIndex, const std::type_info& type,
                                   std::string_view typeName, const void* bytes)
{
    const HotRecord* hot = HotOf(entity);
    if (!hot)
        return;
    const std::int32_t current = hot->archetype;
    // If the entity already holds the type, only its data is overwritten; no event fires and the
    // archetype is unchanged.
    if (archetypes_[static_cast<std::size_t>(current)].Holds(typeIndex)) {
        if (bytes)
            store_->SetComponentData(entity, typeIndex, bytes);
        return;
    }
    if (typeIndex < 0) {
        ReportUnregistered(type, typeName);
        return;
    }
    // Shared types have no pool: the signature alone says the entity holds one.
    if (ComponentPool* pool = store_->FindPool(typeIndex)) {
        // The prototype is pushed when no bytes are given. If the pool refuses, the entity is left
        // unchanged.
        if (!pool->PushCopy(entity, bytes ? bytes : ComponentRegistry::PrototypeBytes(typeIndex)))
            return;
    } else if (!ComponentRegistry::IsShared(typeIndex)) {
        HasPool(typeIndex, ComponentRegistry::NameAt(typeIndex));
        return;
    }
    // The count and archetype change only after the pool has accepted the component.
    ++RecordOf(entity).componentCount;
    MoveToArchetype(entity, AddTransition(current, typeIndex));
    Publish<EVENT::ComponentCreateEvent>(entity, type);
}

void EntityManager::SetComponentData(Entity entity, const ComponentType& term, const void* bytes)
{
    if (Holds(entity, term.typeIndex))
        store_->SetComponentData(entity, term.typeIndex, bytes);
}

void EntityManager::RemoveComponent(Entity entity, const ComponentType& term)
{
    RemoveComponentAt(entity, term.typeIndex, TypeOf(term));
}

void EntityManager::RemoveComponentAt(Entity entity, std::int32_t typeIndex, const std::type_info& type)
{
    if (!IsAlive(entity))
        return;
    // Published before removal so handlers can still read the component.
    Publish<EVENT::ComponentRemoveEvent>(entity, type);
    if (!Holds(entity, typeIndex)) // handlers may have changed it
        return;
    store_->RemoveComponent(entity, typeIndex);
    --RecordOf(entity).componentCount;
    // The archetype is read again here, since handlers may have moved the entity.
    MoveToArchetype(entity, RemoveTransition(hot_[entity.index - 1].archetype, typeIndex));
}

void EntityManager::FillQuery(EntityQuery& query)
{
    // Later archetypes go in front of earlier ones and of what the list held.
    std::vector<Entity> earlier;
    // Existing entries are set aside so they can be appended after the archetype members.
    if (!query.entities.empty())
        earlier.swap(query.entities);
    // Walking backwards puts the newest archetypes first.
    for (std::int32_t archetype = GetArchetypeCount() - 1; archetype >= 0; --archetype) {
        if (!query.Matches(archetypes_[static_cast<std::size_t>(archetype)].signature))
            continue;
        // GetArchetypeEntities compacts first, so no holes reach the query.
        const std::vector<Entity>& members = GetArchetypeEntities(archetype);
        query.entities.insert(query.entities.end(), members.begin(), members.end());
    }
    query.entities.insert(query.entities.end(), earlier.begin(), earlier.end());
}

void EntityManager::RefreshQuery(EntityQuery& query)
{
    // A refresh of an empty query, with the same types and nothing structural
    // changed since the last one, gives what that one gave.
    EntityQuery::RefreshCache& cache = query.refreshCache;
    // The cache is only used or stored when the query starts fully empty.
    const bool empty = query.entities.empty() && query.typeOrder.empty() &&
                       std::all_of(query.componentArrays.begin(), query.componentArrays.end(),
                                   [](const std::vector<void*>& column) { return column.empty(); });
    if (empty && cache.store == this && cache.version == version_ &&
        cache.poolChanges == store_->GetChangeCount() && cache.required == query.required &&
        cache.excluded == query.excluded) {
        query.entities.assign(cache.entities.begin(), cache.entities.end());
        query.count = query.entities.size();
        query.typeOrder.assign(cache.typeOrder.begin(), cache.typeOrder.end());
        for (std::size_t column = 0; column < cache.columns.size(); ++column) {
            // Missing column vectors are added; existing ones are refilled in place.
            if (column == query.componentArrays.size())
                query.componentArrays.emplace_back();
            query.componentArrays[column].assign(cache.columns[column].begin(), cache.columns[column].end());
        }
        return;
    }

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
        std::vector<void*>& out = query.componentArrays[column];
        out.clear();
        // A type without a pool still takes its place in typeOrder with an empty column, so column
        // positions match the non-negative required types.
        ComponentPool* pool = store_->FindPool(typeIndex);
        if (!pool)
            continue;
        if (!empty) {
            // Entities the list held before may be stale: the pool checks owners.
            store_->GatherComponents(typeIndex, query.entities, out);
            continue;
        }
        // Every entity came from an archetype holding the type.
        out.resize(query.entities.size());
        std::size_t n = 0;
        for (Entity entity : query.entities)
            if (void* slot = pool->Find(entity))
                out[n++] = slot;
        // Trims the column to the slots actually found.
        out.resize(n);
    }
    // A refresh that started non-empty is not cached, because its result depends on what the list
    // held before.
    if (!empty)
        return;
    cache.store = this;
    cache.version = version_;
    cache.poolChanges = store_->GetChangeCount();
    cache.required = query.required;
    cache.excluded = query.excluded;
    cache.entities = query.entities;
    cache.typeOrder = query.typeOrder;
    // Only the columns in use are cached, not spare ones kept from earlier passes.
    cache.columns.assign(query.componentArrays.begin(),
                         query.componentArrays.begin() + static_cast<std::ptrdiff_t>(query.typeOrder.size()));
}

std::vector<Entity> EntityManager::GetAllEntities() const
{
    std::vector<Entity> entities;
    entities.reserve(GetAliveCount());
    // Entry i belongs to slot i + 1. Freed slots have archetype -1 and are skipped.
    for (std::size_t i = 0; i < hot_.size(); ++i)
        if (hot_[i].archetype >= 0)
            entities.push_back(Entity{static_cast<std::uint32_t>(i + 1), hot_[i].generation});
    return entities;
}

void EntityManager::Clear()
{
    // Published before anything is cleared, so handlers still see every entity.
    Publish<EVENT::EntityClearEvent>();
    // New entities start above every generation used so far, so old handles cannot match them. For
    // example, a highest generation of 4 makes new entities start at 5.
    for (const HotRecord& record : hot_)
        freshGeneration_ = std::max(freshGeneration_, record.generation + 1);
    table_.clear();
    hot_.clear();
    freeSlots_.clear();
    ForgetArchetypes();
    store_->ClearPools();
    sharedStore_.Clear();
}

const Signature& EntityManager::GetArchetypeSignature(std::int32_t archetype) const
{
    // at throws std::out_of_range for an unknown archetype.
    return archetypes_.at(static_cast<std::size_t>(archetype)).signature;
}

const std::vector<Entity>& EntityManager::GetArchetypeEntities(std::int32_t archetype)
{
    Archetype& target = archetypes_.at(static_cast<std::size_t>(archetype));
    // Compacts first; the reference stays valid until the next change to this archetype's list.
    Compact(archetype);
    return target.entities;
}

const Signature* EntityManager::GetSignature(Entity entity) const
{
    const HotRecord* record = HotOf(entity);
    return record ? &archetypes_[static_cast<std::size_t>(record->archetype)].signature : nullptr;
}

std::uint32_t EntityManager::GetComponentCount(std::uint32_t slot) const
{
    // Slot 0 and out-of-range slots give 0.
    return slot == 0 || slot > table_.size() ? 0 : table_[slot - 1].componentCount;
}

std::int32_t EntityManager::GetArchetypeIndex(std::uint32_t slot) const
{
    return slot == 0 || slot > hot_.size() ? -1 : hot_[slot - 1].archetype;
}

std::uint32_t EntityManager::GetAliveCount() const
{
    // The count of all slots minus those waiting in the free queue.
    return static_cast<std::uint32_t>(table_.size() - freeSlots_.size());
}

} // namespace KV
