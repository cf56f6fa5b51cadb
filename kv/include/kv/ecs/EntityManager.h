// The entity store of the world: entity ids, one record per entity slot,
// archetypes (living entities grouped by their exact set of component types) and
// the component stores, kept in step for every structural change.
//
// Every operation that takes an entity ignores ids that are not alive (the
// invalid id, slots out of range, stale generations). Events are published
// synchronously: removal and clear events before anything changes, creation
// events once the entity and its values are in place.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kv/core/ScriptBehaviourManager.h"
#include "kv/ecs/ComponentPool.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/ComponentStore.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/EntityEvents.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/Json.h"
#include "kv/ecs/SharedComponentStore.h"
#include "kv/ecs/Signature.h"

namespace KV {

template <class... Ts>
inline constexpr bool DistinctTypes = true;
template <class T, class... Rest>
inline constexpr bool DistinctTypes<T, Rest...> = (!std::is_same_v<T, Rest> && ...) && DistinctTypes<Rest...>;

class EntityQuery;
class WorldCore;
struct Prefab;

// An archetype and the number of component types its entities are given.
struct ArchetypeHandle {
    std::int32_t archetype = -1;
    std::int32_t componentCount = 0;
};

class EntityManager : public ScriptBehaviourManager {
public:
    // Released slots are reused, oldest first, only while more than this many wait.
    static constexpr std::size_t kFreeSlotReuseThreshold = 1024;

    // `events` receives the store's events (may be null: nothing is published).
    explicit EntityManager(EventManager* events, std::uint32_t poolCapacity = ComponentPool::kDefaultCapacity);
    ~EntityManager() override;

    // Manager slots.
    void ResetQueries() override {}
    void Shutdown() override;
    void Initialize(WorldCore* world, std::uint32_t capacity) override;

    // Registers T in the global registry and creates its pool (pooled forms) or
    // its shared table (shared types) in this store.
    template <class T>
    void RegisterComponent(ComponentForm form = ComponentRegistry::DefaultForm<T>());

    bool IsAlive(Entity entity) const;

    // Creation. Each takes a slot (a fresh one, or the oldest released one while
    // more than kFreeSlotReuseThreshold wait) and lists the entity in its archetype.
    Entity CreateEntity();
    // Values first, then one ComponentCreateEvent per type in list order, then
    // EntityCreateEvent. Refused (invalid id, one line on standard output) when a
    // type has no pool in this store or a pool is full.
    template <class... Ts>
        requires(sizeof...(Ts) > 0)
    Entity CreateEntity(const Ts&... values);
    ArchetypeHandle GetOrCreateArchetype(std::span<const ComponentType> terms);
    ArchetypeHandle GetOrCreateArchetype(std::initializer_list<ComponentType> terms)
    {
        return GetOrCreateArchetype(std::span<const ComponentType>(terms.begin(), terms.size()));
    }
    template <class... Ts>
    ArchetypeHandle GetOrCreateArchetype();
    // The index of the archetype with exactly this signature, appended if absent.
    std::int32_t FindOrAddArchetype(const Signature& signature);
    // Every slot of the signature holds the type's default value until written.
    Entity CreateEntityInArchetype(ArchetypeHandle handle);
    // The prefab at this index of the world's PrefabManager; the invalid id for an
    // index that names no prefab. (Defined beside the prefab manager.)
    Entity InstantiatePrefab(std::int32_t prefabIndex);
    // Creates the prefab's entities with their stored values; returns the first.
    Entity InstantiatePrefab(const Prefab& prefab);
    // A new entity with the source's archetype and component values.
    Entity CloneEntity(Entity source);

    void RemoveEntity(Entity entity);

    // Untyped component operations, by the term's type index. Adding a type the
    // entity already holds overwrites its value (no event); `bytes` null gives
    // the type's default value.
    void AddComponent(Entity entity, const ComponentType& term, const void* bytes);
    void SetComponentData(Entity entity, const ComponentType& term, const void* bytes);
    void RemoveComponent(Entity entity, const ComponentType& term);

    // Typed operations. Missing components read as T's default value.
    template <class T>
    bool HasComponent(Entity entity) const;
    template <class T>
    T GetComponent(Entity entity) const;
    template <class T>
    void SetComponent(Entity entity, const T& value);
    template <class T>
    void AddComponent(Entity entity, const T& value = T{});
    template <class T>
    void RemoveComponent(Entity entity);
    template <class T>
    T* GetSharedComponent(Entity entity) { return sharedStore_.GetSharedComponent<T>(entity); }

    // Adds the entities of every matching archetype in front of the query's list:
    // later archetypes first, each in its own order.
    void FillQuery(EntityQuery& query);
    // FillQuery, then the count and one column of component pointers per required
    // type in ascending type order. Adds to what the query holds.
    void RefreshQuery(EntityQuery& query);

    // Every living entity in ascending slot order.
    std::vector<Entity> GetAllEntities() const;
    // Removes every entity at once after one EntityClearEvent. Slots restart at 1,
    // at a generation above every one handed out before, so no id kept from before
    // names a new entity.
    void Clear();

    // Scene writer and reader (defined with the scene files).
    void Serialize(PrettyWriter& writer);
    // The reader's lines about a broken document name `source`, the file it
    // came from, when one is given.
    void Deserialize(const JsonDocument& document, std::string_view source = {});
    // Whether Deserialize takes entities from the document: a JSON object with
    // an "Archetypes" array.
    static bool IsScene(const JsonValue& document);

    // Archetypes, in creation order.
    std::int32_t GetArchetypeCount() const { return static_cast<std::int32_t>(archetypes_.size()); }
    const Signature& GetArchetypeSignature(std::int32_t archetype) const;
    const std::vector<Entity>& GetArchetypeEntities(std::int32_t archetype);
    // The signature of a living entity's archetype; null for an id not alive.
    const Signature* GetSignature(Entity entity) const;

    // Plain accessors; slots are 1-based, out-of-range slots read 0 and -1.
    std::uint32_t GetCapacity() const { return capacity_; }
    void SetCapacity(std::uint32_t capacity) { capacity_ = capacity; }
    bool IsInitialized() const { return initialized_; }
    std::uint32_t GetComponentCount(std::uint32_t slot) const;
    std::int32_t GetArchetypeIndex(std::uint32_t slot) const;
    // Living entities: table slots minus the released ones waiting for reuse.
    std::uint32_t GetAliveCount() const;

    WorldCore* GetWorld() const { return world_; }
    EventManager* GetEventManager() const { return events_; }
    ComponentStore& GetComponentStore() { return *store_; }
    SharedComponentStore& GetSharedComponentStore() { return sharedStore_; }

private:
    // Read by every check of an id (typed reads and writes ask the pools
    // instead): kept apart from the rest of the record so a lookup touches 8
    // bytes. Archetype -1 marks a released slot.
    struct HotRecord {
        std::uint32_t generation = 0;
        std::int32_t archetype = -1;
    };
    struct EntityRecord {
        std::uint32_t componentCount = 0;
        std::uint32_t row = 0; // position in the archetype's entity list
    };
    struct Archetype {
        Signature signature;
        // One bit per type index of the signature, for the typed checks.
        std::vector<std::uint64_t> mask;
        // Removed members leave InvalidEntity behind until the list is compacted,
        // so leaving an archetype costs constant time and the order holds.
        std::vector<Entity> entities;
        std::uint32_t holes = 0;
        // The archetype reached by adding (removing) a type index; -1 not known yet.
        std::vector<std::int32_t> onAdd;
        std::vector<std::int32_t> onRemove;

        bool Holds(std::int32_t typeIndex) const
        {
            const auto word = static_cast<std::size_t>(typeIndex) >> 6;
            return typeIndex >= 0 && word < mask.size() && ((mask[word] >> (typeIndex & 63)) & 1u) != 0;
        }
    };

    // The hot record of a living entity; null for any id not alive.
    const HotRecord* HotOf(Entity entity) const
    {
        const std::size_t slot = std::size_t{entity.index} - 1; // index 0 wraps past the end
        if (slot >= hot_.size())
            return nullptr;
        const HotRecord& record = hot_[slot];
        return record.generation == entity.generation && record.archetype >= 0 ? &record : nullptr;
    }
    // True when the entity is alive and its archetype holds the type.
    bool Holds(Entity entity, std::int32_t typeIndex) const
    {
        const HotRecord* record = HotOf(entity);
        return record && archetypes_[static_cast<std::size_t>(record->archetype)].Holds(typeIndex);
    }
    EntityRecord& RecordOf(Entity entity) { return table_[entity.index - 1]; }
    const EntityRecord& RecordOf(Entity entity) const { return table_[entity.index - 1]; }
    Entity TakeSlot(std::uint32_t componentCount, std::int32_t archetype);
    void List(Entity entity, std::int32_t archetype);
    void Unlist(Entity entity);
    void Compact(std::int32_t archetype);
    void MoveToArchetype(Entity entity, std::int32_t archetype);
    std::int32_t AddTransition(std::int32_t archetype, std::int32_t typeIndex);
    std::int32_t RemoveTransition(std::int32_t archetype, std::int32_t typeIndex);
    // The archetype of a type list, through a per-list cache (-1 entries unknown).
    template <class... Ts>
    std::int32_t ArchetypeOfList();
    static std::size_t NextListSlot();
    // False, with one line on standard output, when the type has no pool here.
    bool HasPool(std::int32_t typeIndex, std::string_view typeName) const;
    // One line per type, the first time a type nothing registered is added.
    void ReportUnregistered(const std::type_info& type, std::string_view typeName);
    void ReportUnregistered(std::string_view typeName) const;
    // The structural changes behind the typed and untyped calls. `typeName` may
    // be empty (the type is then named from its type_info when reported).
    void AddComponentAt(Entity entity, std::int32_t typeIndex, const std::type_info& type, std::string_view typeName,
                        const void* bytes);
    void RemoveComponentAt(Entity entity, std::int32_t typeIndex, const std::type_info& type);
    template <class T>
    static constexpr std::string_view TypeNameOf()
    {
        if constexpr (requires { std::string_view{T::TypeName}; })
            return T::TypeName;
        else
            return {};
    }
    const std::type_info& TypeOf(const ComponentType& term) const;
    template <class E, class... Args>
    void Publish(Args&&... args);
    void ForgetArchetypes();

    WorldCore* world_ = nullptr;
    EventManager* events_;
    std::uint32_t capacity_ = 0;
    bool initialized_ = false;
    // Advances with every change of which entities an archetype lists, and on
    // Clear and Shutdown; with the pools' change count it keys the query cache.
    std::uint64_t version_ = 0;
    std::vector<HotRecord> hot_; // by slot - 1, beside table_
    std::vector<EntityRecord> table_;
    std::deque<std::uint32_t> freeSlots_;
    std::vector<Archetype> archetypes_;
    std::unordered_map<Signature, std::int32_t> archetypeIndex_;
    std::int32_t emptyArchetype_ = -1;
    std::vector<std::int32_t> listArchetypes_; // by list slot, see ArchetypeOfList
    mutable std::unordered_set<std::string> reportedUnregistered_; // type names
    // Generation of fresh slots: above every generation handed out before a Clear.
    std::uint32_t freshGeneration_ = 0;
    std::unique_ptr<ComponentStore> store_;
    SharedComponentStore sharedStore_;
};

template <class E, class... Args>
void EntityManager::Publish(Args&&... args)
{
    // Nobody can observe a record of a type nobody listens to: none is made.
    if (events_ && events_->HasHandlers<E>())
        events_->Publish(EventManager::New<E>(std::forward<Args>(args)...));
}

template <class T>
void EntityManager::RegisterComponent(ComponentForm form)
{
    ComponentRegistry::Register<T>(form);
    if constexpr (SharedComponent<T>)
        sharedStore_.CreateTable<T>();
    else
        store_->CreatePool<T>();
}

template <class T>
inline bool EntityManager::HasComponent(Entity entity) const
{
    return Holds(entity, ComponentRegistry::IndexOf<T>());
}

// Reads and writes by id ask T's pool alone: an entity enters a pool only with
// the type in its archetype and leaves it when the type or the entity goes (a
// Clear empties every pool), and the pool's index keeps the generation of each
// owner, so a stale id finds nothing. The value is copied once.
// (Declared inline so that the compiler folds them into their callers.)
template <class T>
inline T EntityManager::GetComponent(Entity entity) const
{
    if (const ComponentPool* pool = store_->FindPool(ComponentRegistry::IndexOf<T>()))
        if (const std::uint32_t position = pool->PositionOf(entity); position != ComponentPool::kNoPosition)
            return *std::launder(static_cast<const T*>(pool->SlotAt(position)));
    return T{};
}

template <class T>
inline void EntityManager::SetComponent(Entity entity, const T& value)
{
    if (ComponentPool* pool = store_->FindPool(ComponentRegistry::IndexOf<T>()))
        if (const std::uint32_t position = pool->PositionOf(entity); position != ComponentPool::kNoPosition)
            *std::launder(static_cast<T*>(pool->SlotAt(position))) = value;
}

template <class T>
void EntityManager::AddComponent(Entity entity, const T& value)
{
    const std::int32_t typeIndex = ComponentRegistry::IndexOf<T>();
    if (Holds(entity, typeIndex)) {
        SetComponent<T>(entity, value);
        return;
    }
    // The typed copy keeps the value's own virtual-table pointer and fields.
    AddComponentAt(entity, typeIndex, typeid(T), TypeNameOf<T>(), &value);
}

template <class T>
void EntityManager::RemoveComponent(Entity entity)
{
    RemoveComponentAt(entity, ComponentRegistry::IndexOf<T>(), typeid(T));
}

template <class... Ts>
ArchetypeHandle EntityManager::GetOrCreateArchetype()
{
    Signature signature;
    (signature.insert(ComponentRegistry::IndexOf<Ts>()), ...);
    return ArchetypeHandle{FindOrAddArchetype(signature), static_cast<std::int32_t>(sizeof...(Ts))};
}

template <class... Ts>
std::int32_t EntityManager::ArchetypeOfList()
{
    static const std::size_t slot = NextListSlot();
    if (slot < listArchetypes_.size() && listArchetypes_[slot] >= 0)
        return listArchetypes_[slot];
    const std::int32_t archetype = GetOrCreateArchetype<Ts...>().archetype;
    if (slot >= listArchetypes_.size())
        listArchetypes_.resize(slot + 1, -1);
    listArchetypes_[slot] = archetype;
    return archetype;
}

template <class... Ts>
    requires(sizeof...(Ts) > 0)
Entity EntityManager::CreateEntity(const Ts&... values)
{
    static_assert(DistinctTypes<Ts...>, "a component list names each type once");
    if (!((store_->FindPool(ComponentRegistry::IndexOf<Ts>()) || HasPool(ComponentRegistry::IndexOf<Ts>(), Ts::TypeName)) && ...))
        return InvalidEntity;
    // Every type is registered here, so the list's archetype can be remembered.
    const std::int32_t archetype = ArchetypeOfList<Ts...>();
    if (!store_->HasRoomFor(archetypes_[static_cast<std::size_t>(archetype)].signature))
        return InvalidEntity;
    const Entity entity = TakeSlot(static_cast<std::uint32_t>(sizeof...(Ts)), archetype);
    List(entity, archetype);
    store_->Insert<Ts...>(entity, values...);
    (Publish<EVENT::ComponentCreateEvent>(entity, typeid(Ts)), ...);
    Publish<EVENT::EntityCreateEvent>(entity);
    return entity;
}

} // namespace KV
