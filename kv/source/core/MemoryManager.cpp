/*
 * Manages two allocators. A process-wide engine arena, a VariadicMemoryManager created on first
 * need or during static initialisation and deleted at exit, serves MemoryManager::Allocate,
 * AllocateArray and Free. Each MemoryManager object also builds fixed-size pools carved from a
 * FreeListMemoryManager buffer, with a table mapping each size up to LargestPooledSize to the
 * smallest pool that fits. It also opens an error console file, which receives leak and
 * invalid-free reports on destruction.
 */
#include "kv/core/MemoryManager.h"

#include <iostream>
#include <ostream>

namespace KV {

namespace {

VariadicMemoryManager* g_engineArena = nullptr;
// Set once the arena has been created or overridden, so EnsureEngineArena never replaces an arena
// given through SetInstance and never rebuilds one after ClearInstance or DestroyInstance.
bool g_engineArenaCreated = false;

// The arena is made on first need as well, so that a static initialiser of
// another file that publishes an event before this file's initialiser runs
// still finds it.
void EnsureEngineArena()
{
    if (!g_engineArenaCreated) {
        g_engineArenaCreated = true;
        g_engineArena = new VariadicMemoryManager();
    }
}

// Creates the engine arena before the entry function and releases it at exit.
struct EngineArenaLifetime
{
    EngineArenaLifetime() { EnsureEngineArena(); }
    ~EngineArenaLifetime() { MemoryManager::DestroyInstance(); }
};

const EngineArenaLifetime g_engineArenaLifetime;

void* AllocateFromEngineArena(std::uint64_t elementSize, std::uint64_t elementCount)
{
    EnsureEngineArena();
    // Reached after ClearInstance or DestroyInstance: the request is logged to standard output and
    // refused.
    if (!g_engineArena) {
        std::cout << "MemoryManager: no engine arena to serve a request of " << elementSize << " x "
                  << elementCount << " bytes" << std::endl;
        return nullptr;
    }
    void* block = g_engineArena->Allocate(elementSize, elementCount);
    if (!block) {
        std::cout << "MemoryManager: engine arena exhausted, a request of " << elementSize << " x "
                  << elementCount << " bytes was refused (" << g_engineArena->GetBytesInUse() << " of "
                  << g_engineArena->GetCapacity() << " bytes in use)" << std::endl;
    }
    return block;
}

// Block sizes of the pools, ascending: 4 to 96 in steps of 4, 128 to 640 in
// steps of 32, 704 to 1024 in steps of 64.
constexpr std::array<std::uint32_t, MemoryManager::PoolCount> PoolBlockSizes = [] {
    // The three loops fill 24, 17 and 6 entries, 47 in all.
    std::array<std::uint32_t, MemoryManager::PoolCount> sizes{};
    std::size_t i = 0;
    for (std::uint32_t size = 4; size <= 96; size += 4)
        sizes[i++] = size;
    for (std::uint32_t size = 128; size <= 640; size += 32)
        sizes[i++] = size;
    for (std::uint32_t size = 704; size <= 1024; size += 64)
        sizes[i++] = size;
    return sizes;
}();

static_assert(PoolBlockSizes.back() == MemoryManager::LargestPooledSize);

} // namespace

std::ofstream& MemoryManager::ErrorConsole()
{
    static std::ofstream console;
    return console;
}

std::ofstream& MemoryManager::OpenErrorConsole(const std::string& path)
{
    std::ofstream& console = ErrorConsole();
    if (console.is_open())
        console.close();
    console.clear();
    // Closing, clearing the state flags and truncating makes each call start a fresh file; on
    // failure, failbit stays set so later writes to the stream do nothing.
    console.open(path, std::ios::out | std::ios::trunc);
    if (!console.is_open()) {
        console.setstate(std::ios::failbit);
        std::cout << "MemoryManager: cannot open the error console file \"" << path << "\"" << std::endl;
    }
    return console;
}

MemoryManager::MemoryManager(const std::string& errorConsolePath)
{
    std::ofstream& console = ErrorConsole();
    // The backing manager keeps a reference to this same static stream, which OpenErrorConsole
    // below reopens on the file, so its leak report at destruction goes to that file.
    m_backing = std::make_unique<FreeListMemoryManager>(console);
    for (std::size_t i = 0; i < PoolCount; ++i) {
        const std::uint32_t blockSize = PoolBlockSizes[i];
        // Each pool takes blockSize × BlockCount bytes from the backing; if that request fails,
        // Create gets null and the pool has no free blocks.
        m_pools[i].Create(blockSize, m_backing->Allocate(std::uint64_t{blockSize} * FixedMemoryManager::BlockCount));
    }
    std::size_t pool = 0;
    // Walks sizes upward and moves to the next pool once the current block size is too small:
    // sizes 0 to 4 map to the 4-byte pool, and 97 to 128 map to the 128-byte pool.
    for (std::uint64_t size = 0; size <= LargestPooledSize; ++size) {
        if (PoolBlockSizes[pool] < size)
            ++pool;
        m_sizeToPool[size] = pool;
    }
    OpenErrorConsole(errorConsolePath) << "test write open" << std::endl;
}

MemoryManager::~MemoryManager()
{
    std::ofstream& console = ErrorConsole();
    for (FixedMemoryManager& pool : m_pools) {
        void* start = pool.Destroy(console);
        // Each region goes back with the same size it was allocated with, as
        // FreeListMemoryManager::Free requires.
        m_backing->Free(start, std::uint64_t{pool.GetBlockSize()} * FixedMemoryManager::BlockCount);
    }
    // Released only after every pool region is returned, so its own leak check does not count
    // them.
    m_backing.reset();
    console << "test write close" << std::endl;
}

// Sizes above LargestPooledSize get null; a 100-byte request gets the 128-byte pool.
FixedMemoryManager* MemoryManager::GetPool(std::uint64_t size)
{
    if (size > LargestPooledSize)
        return nullptr;
    return &m_pools[m_sizeToPool[size]];
}

void* MemoryManager::Allocate(std::uint64_t size)
{
    return AllocateFromEngineArena(size, 1);
}

void* MemoryManager::AllocateArray(std::uint64_t elementSize, std::uint64_t elementCount)
{
    return AllocateFromEngineArena(elementSize, elementCount);
}

void MemoryManager::Free(void* pointer)
{
    if (g_engineArena)
        g_engineArena->Free(pointer);
}

VariadicMemoryManager* MemoryManager::Instance()
{
    EnsureEngineArena();
    return g_engineArena;
}

void MemoryManager::SetInstance(VariadicMemoryManager* arena)
{
    g_engineArenaCreated = true;
    // The arena is not deleted here, but DestroyInstance, which the exit-time object also calls,
    // deletes whatever arena is installed, including this one.
    g_engineArena = arena;
}

void MemoryManager::ClearInstance()
{
    g_engineArenaCreated = true;
    // Drops the arena without deleting it; later requests fail and are logged.
    g_engineArena = nullptr;
}

void MemoryManager::DestroyInstance()
{
    g_engineArenaCreated = true;
    delete g_engineArena;
    g_engineArena = nullptr;
}

} // namespace KV
