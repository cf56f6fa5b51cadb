// The engine's access point to its arena. Event records, handlers, handler lists
// and the event map are taken from here; everything else uses the ordinary heap.
//
// An object of this class is the pooled manager: 47 pools of 8000 fixed-size
// blocks (4 to 1024 bytes) carved from a second 256 MB arena. It writes its
// reports into the error console file; the engine itself never makes one.
#pragma once

#include "kv/core/FixedMemoryManager.h"
#include "kv/core/FreeListMemoryManager.h"
#include "kv/core/VariadicMemoryManager.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace KV {

class MemoryManager
{
public:
    static constexpr std::size_t PoolCount = 47;
    static constexpr std::uint64_t LargestPooledSize = 1024;
    static constexpr const char* ErrorConsoleFile = "ErrorConsoleOutput.txt";

    // Makes the pools and opens the error console on errorConsolePath.
    explicit MemoryManager(const std::string& errorConsolePath = ErrorConsoleFile);
    // Leak check of every pool and of the backing arena, into the error console.
    ~MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // The smallest pool whose blocks hold size bytes; null above 1024 bytes.
    FixedMemoryManager* GetPool(std::uint64_t size);
    const FreeListMemoryManager& GetBackingArena() const { return *m_backing; }

    // Opens (creating or truncating) the error console file. Nothing else is
    // redirected into it: standard error stays where it was, so no diagnostic
    // of the program is lost.
    static std::ofstream& OpenErrorConsole(const std::string& path = ErrorConsoleFile);
    static std::ofstream& ErrorConsole();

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

private:
    std::unique_ptr<FreeListMemoryManager> m_backing;
    std::array<FixedMemoryManager, PoolCount> m_pools;
    std::array<std::uint64_t, LargestPooledSize + 1> m_sizeToPool;
};

} // namespace KV
