// The handlers of one event type, in subscription order. The list object, its
// element storage and the handlers all live in the engine arena.
#pragma once

#include "kv/ecs/Event.h"

#include <cstddef>

namespace KV {

class HandlerList
{
public:
    HandlerList() = default;
    // Destroys every handler and gives it and the storage back to the arena.
    ~HandlerList();
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    // Appends and takes ownership; false (the handler left to the caller) when
    // the arena cannot hold a larger list.
    bool PushBack(HandlerFunctionBase* handler);

    std::size_t Size() const { return m_size; }
    HandlerFunctionBase* operator[](std::size_t index) const { return m_handlers[index]; }

private:
    HandlerFunctionBase** m_handlers = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace KV
