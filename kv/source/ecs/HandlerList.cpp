/*
 * Keeps a growable, heap-allocated array of handler pointers and owns them, destroying each
 * handler and freeing the array on destruction. PushBack reports allocation failure rather than
 * throwing.
 */
#include "kv/ecs/HandlerList.h"

#include "kv/core/ArenaAllocator.h"
#include "kv/core/MemoryManager.h"

#include <algorithm>

namespace KV {

HandlerList::~HandlerList()
{
    for (std::size_t i = 0; i < m_size; ++i)
        DestroyInArena(m_handlers[i]);
    MemoryManager::Free(m_handlers);
}

bool HandlerList::PushBack(HandlerFunctionBase* handler)
{
    if (m_size == m_capacity) {
        // Capacity doubles from 1: 0 becomes 1, then 2, 4 and so on.
        const std::size_t capacity = m_capacity == 0 ? 1 : m_capacity * 2;
        void* storage = MemoryManager::AllocateArray(sizeof(HandlerFunctionBase*), capacity);
        // On failure the old array and size are untouched.
        if (!storage)
            return false;
        auto* handlers = static_cast<HandlerFunctionBase**>(storage);
        std::copy_n(m_handlers, m_size, handlers);
        // The old array is freed only after its pointers have been copied.
        MemoryManager::Free(m_handlers);
        m_handlers = handlers;
        m_capacity = capacity;
    }
    m_handlers[m_size++] = handler;
    return true;
}

} // namespace KV
