// The engine's access point to its arena. Event records, handlers, handler lists
// and the event map are taken from here; everything else uses the ordinary heap.
#pragma once

#include "kv/core/VariadicMemoryManager.h"

#include <cstdint>

namespace KV {

class MemoryManager
{
public:
    // A block of size bytes from the engine arena, or null when it is exhausted
    // (reported with one line on standard output).
    static void* Allocate(std::uint64_t size);
    static void* AllocateArray(std::uint64_t elementSize, std::uint64_t elementCount);
    // Gives back a block of the engine arena; null and foreign addresses are ignored.
    static void Free(void* pointer);

    // The engine arena, created before the entry function and released at exit.
    static VariadicMemoryManager* Instance();
    // Puts another arena in the slot; the previous one is not released.
    static void SetInstance(VariadicMemoryManager* arena);
    // Empties the slot without releasing anything.
    static void ClearInstance();
    // Releases the arena in the slot, if any, and empties it.
    static void DestroyInstance();
};

} // namespace KV
