// Standard-library allocator over the engine arena, for containers of the event
// machinery, and the matching destruction of objects placed in the arena.
#pragma once

#include "kv/core/MemoryManager.h"

#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>

namespace KV {

template <class T>
class ArenaAllocator
{
public:
    using value_type = T;

    ArenaAllocator() noexcept = default;
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        static_assert(alignof(T) <= VariadicMemoryManager::Alignment, "the arena aligns blocks to 8 bytes");
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        void* storage = MemoryManager::AllocateArray(sizeof(T), count);
        if (!storage)
            throw std::bad_alloc();
        return static_cast<T*>(storage);
    }

    void deallocate(T* pointer, std::size_t) noexcept { MemoryManager::Free(pointer); }

    template <class U>
    bool operator==(const ArenaAllocator<U>&) const noexcept
    {
        return true;
    }
};

// Runs the object's destructor (the most derived one, for a polymorphic type)
// and gives its block back to the engine arena.
template <class T>
void DestroyInArena(T* object)
{
    if (!object)
        return;
    void* storage;
    if constexpr (std::is_polymorphic_v<T>)
        storage = dynamic_cast<void*>(object);
    else
        storage = object;
    object->~T();
    MemoryManager::Free(storage);
}

} // namespace KV
