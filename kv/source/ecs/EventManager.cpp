#include "kv/ecs/EventManager.h"

#include <iostream>

namespace KV {

namespace {

// Destroys a delivered record even when a handler throws.
struct EventDisposal
{
    Event* event;
    ~EventDisposal() { DestroyInArena(event); }
};

} // namespace

EventManager::EventManager()
    : m_handlers(8)
{
    m_handlers.max_load_factor(1.0f);
}

EventManager::~EventManager()
{
    for (auto& [type, list] : m_handlers)
        DestroyInArena(list);
}

const HandlerList* EventManager::GetHandlers(const std::type_index& type) const
{
    const auto entry = m_handlers.find(type);
    return entry == m_handlers.end() ? nullptr : entry->second;
}

std::size_t EventManager::NextSlot()
{
    static std::size_t next = 0;
    return next++;
}

void EventManager::AddHandler(const std::type_index& type, std::size_t slot, HandlerFunctionBase* handler)
{
    if (!handler) {
        std::cout << "EventManager: no memory for a handler of " << type.name() << ", not subscribed"
                  << std::endl;
        return;
    }
    try {
        HandlerList*& list = m_handlers[type];
        if (!list)
            list = New<HandlerList>();
        if (slot >= m_slots.size())
            m_slots.resize(slot + 1);
        m_slots[slot] = Slot{list, true};
        if (list && list->PushBack(handler))
            return;
    } catch (const std::bad_alloc&) {
    }
    std::cout << "EventManager: no memory for the handler list of " << type.name() << ", not subscribed"
              << std::endl;
    DestroyInArena(handler);
}

void EventManager::DeliverFirst(const std::type_index& type, std::size_t slot, Event* event)
{
    if (!event)
        return;
    HandlerList* list = nullptr;
    try {
        list = m_handlers[type];
        if (slot >= m_slots.size())
            m_slots.resize(slot + 1);
        m_slots[slot] = Slot{list, true};
    } catch (const std::bad_alloc&) {
        // Without room for the type's entry nobody can have subscribed to it.
    }
    Deliver(list, event);
}

void EventManager::Deliver(HandlerList* list, Event* event)
{
    if (!event)
        return;
    EventDisposal disposal{event};
    if (!list)
        return;
    // Handlers subscribed during this delivery wait for the next event; the
    // list may move its storage meanwhile, so it is indexed afresh each time.
    const std::size_t count = list->Size();
    for (std::size_t i = 0; i < count; ++i)
        (*list)[i]->Call(event);
}

} // namespace KV
