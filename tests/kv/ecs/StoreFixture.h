// Component types and a small world-less store for the entity-store tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityEvents.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"

namespace storetest {

// A plain pooled component with no Serialize override, used for ordering and value checks.
struct Position : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct storetest::Position";
    Position() = default;
    Position(float px, float py) : x(px), y(py) {}
    float x = 0, y = 0;
};

struct Velocity : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct storetest::Velocity";
    Velocity() = default;
    Velocity(float vx, float vy) : dx(vx), dy(vy) {}
    float dx = 0, dy = 0;
};

// A default that is not all zero bytes, to tell the prototype from cleared memory.
struct Health : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct storetest::Health";
    Health() = default;
    explicit Health(int v) : value(v) {}
    int value = 100;
    int Read() const { return value; } // through the object, so a bad slot shows
};

// Has no members; the tests use it as a tag that still gets an owner entry in its pool.
struct Marker : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct storetest::Marker";
};

// Never registered.
struct Stranger : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct storetest::Stranger";
    int value = 7;
};

struct Sound : KV::ISharedComponentData {
    static constexpr std::string_view TypeName = "struct storetest::Sound";
    Sound() = default;
    explicit Sound(std::string n) : name(std::move(n)) {}
    // Clone returns a new heap object made by Sound's copy constructor, so the name is copied with
    // it.
    ISharedComponentData* Clone() const override { return new Sound(*this); }
    std::string name;
};

// Every store event, in delivery order.
struct EventLog {
    // type points at a std::type_info, which has static storage duration, so the pointer stays
    // usable after the event is gone; it is null for entity and clear entries.
    struct Entry {
        std::string kind;
        KV::Entity entity;
        const std::type_info* type;
    };

    void Watch(KV::EventManager& events)
    {
        events.Subscribe(this, &EventLog::OnEntityCreate);
        events.Subscribe(this, &EventLog::OnEntityRemove);
        events.Subscribe(this, &EventLog::OnComponentCreate);
        events.Subscribe(this, &EventLog::OnComponentRemove);
        events.Subscribe(this, &EventLog::OnClear);
    }
    void OnEntityCreate(KV::EVENT::EntityCreateEvent* e) { entries.push_back({"EntityCreate", e->entity, nullptr}); }
    void OnEntityRemove(KV::EVENT::EntityRemoveEvent* e) { entries.push_back({"EntityRemove", e->entity, nullptr}); }
    void OnComponentCreate(KV::EVENT::ComponentCreateEvent* e)
    {
        entries.push_back({"ComponentCreate", e->entity, &e->type});
    }
    void OnComponentRemove(KV::EVENT::ComponentRemoveEvent* e)
    {
        entries.push_back({"ComponentRemove", e->entity, &e->type});
    }
    // A clear names no entity, so its entry holds a default-built one.
    void OnClear(KV::EVENT::EntityClearEvent*) { entries.push_back({"Clear", {}, nullptr}); }

    // "Kind" or "Kind:Type" per entry ("ComponentCreate:Position"), for compact comparisons.
    std::vector<std::string> Names() const
    {
        // The prefix is cut only when it matches, so "struct storetest::Position" gives "Position"
        // while "struct Engine::SystemData" stays whole; an index past the registry gives an empty
        // name, shown as "?".
        constexpr std::string_view prefix = "struct storetest::";
        std::vector<std::string> names;
        for (const Entry& entry : entries) {
            std::string name = entry.kind;
            if (entry.type) {
                std::string_view type = KV::ComponentRegistry::NameAt(KV::ComponentRegistry::IndexOf(*entry.type));
                if (type.starts_with(prefix))
                    type.remove_prefix(prefix.size());
                name += ":" + std::string(type.empty() ? "?" : type);
            }
            names.push_back(name);
        }
        return names;
    }

    std::vector<Entry> entries;
};

// A store with the test types registered, as a system's creation hook would.
struct Store {
    // Position, Velocity and Marker take the default form, Health is NotSaved and Sound is shared;
    // the log subscribes after registration.
    explicit Store(std::uint32_t poolCapacity = KV::ComponentPool::kDefaultCapacity)
        : manager(&events, poolCapacity)
    {
        manager.Initialize(nullptr, 4096);
        manager.RegisterComponent<Position>();
        manager.RegisterComponent<Velocity>();
        manager.RegisterComponent<Health>(KV::ComponentForm::NotSaved);
        manager.RegisterComponent<Marker>();
        manager.RegisterComponent<Sound>();
        log.Watch(events);
    }

    // Owners of T's pool in this store.
    template <class T>
    const std::vector<KV::Entity>& Owners()
    {
        // The owner list pointer is dereferenced without a check, so T must be a pooled type
        // registered in this store.
        return *manager.GetComponentStore().GetOwners(KV::ComponentRegistry::IndexOf<T>());
    }

    KV::EventManager events;
    KV::EntityManager manager;
    EventLog log;
};

} // namespace storetest
