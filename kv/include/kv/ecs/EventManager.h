// Typed, synchronous events: handlers subscribe to an exact event type and are
// called at once, in subscription order, by Publish. Records, handlers, handler
// lists and the map all live in the engine arena.
#pragma once

#include "kv/core/ArenaAllocator.h"
#include "kv/core/MemoryManager.h"
#include "kv/core/ScriptBehaviourManager.h"
#include "kv/ecs/Event.h"
#include "kv/ecs/HandlerList.h"

#include <functional>
#include <new>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace KV {

class EventManager : public ScriptBehaviourManager
{
public:
    using HandlerMap = std::unordered_map<std::type_index, HandlerList*, std::hash<std::type_index>,
        std::equal_to<std::type_index>, ArenaAllocator<std::pair<const std::type_index, HandlerList*>>>;

    EventManager();
    // Frees every handler and list; no handler is called.
    ~EventManager() override;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    void ResetQueries() override {}
    void Shutdown() override {}
    void Initialize(WorldCore*, std::uint32_t) override {}

    // Builds a T in the engine arena from the given arguments. Null when the
    // arena is exhausted (reported on standard output); Publish ignores null.
    template <class T, class... Args>
    static T* New(Args&&... args)
    {
        static_assert(alignof(T) <= VariadicMemoryManager::Alignment, "the arena aligns blocks to 8 bytes");
        void* storage = MemoryManager::Allocate(sizeof(T));
        if (!storage)
            return nullptr;
        try {
            if constexpr (std::is_constructible_v<T, Args&&...>)
                return new (storage) T(std::forward<Args>(args)...);
            else
                return new (storage) T{std::forward<Args>(args)...};
        } catch (...) {
            MemoryManager::Free(storage);
            throw;
        }
    }

    // Every later Publish<E> calls owner->memberFunction. Subscribing the same
    // pair twice calls it twice.
    template <class Owner, class E>
    void Subscribe(std::type_identity_t<Owner>* owner, void (Owner::*memberFunction)(E*))
    {
        static_assert(std::is_base_of_v<Event, E>, "events derive from KV::Event");
        AddHandler(typeid(E), SlotOf<E>(), New<MemberFunctionHandler<Owner, E>>(owner, memberFunction));
    }

    // Calls every handler of E, in subscription order, then destroys the record
    // and gives its memory back. Handlers may publish and subscribe; one
    // subscribed to E during this delivery first hears the next E.
    template <class E>
    void Publish(E* event)
    {
        static_assert(std::is_base_of_v<Event, E>, "events derive from KV::Event");
        const std::size_t slot = SlotOf<E>();
        if (slot < m_slots.size() && m_slots[slot].known)
            Deliver(m_slots[slot].list, event);
        else
            DeliverFirst(typeid(E), slot, event);
    }

    // True when a handler of E is subscribed: a publisher may then skip making a
    // record that nobody would receive.
    template <class E>
    bool HasHandlers() const
    {
        const std::size_t slot = SlotOf<E>();
        return slot < m_slots.size() && m_slots[slot].list && m_slots[slot].list->Size() > 0;
    }

    // The handlers subscribed to a type, or null when it has none yet.
    const HandlerList* GetHandlers(const std::type_index& type) const;
    const HandlerMap& GetHandlerMap() const { return m_handlers; }

private:
    // Each event type gets a process-wide slot number on first use, so delivery
    // finds its handlers by index instead of hashing the type on every publish.
    struct Slot
    {
        HandlerList* list = nullptr;
        bool known = false; // the type has its entry in m_handlers
    };
    static std::size_t NextSlot();
    template <class E>
    static std::size_t SlotOf()
    {
        static const std::size_t slot = NextSlot();
        return slot;
    }

    void AddHandler(const std::type_index& type, std::size_t slot, HandlerFunctionBase* handler);
    void DeliverFirst(const std::type_index& type, std::size_t slot, Event* event);
    static void Deliver(HandlerList* list, Event* event);

    HandlerMap m_handlers;
    std::vector<Slot> m_slots; // by slot number, mirrors m_handlers (plain heap: pointers only)
};

} // namespace KV
