#include "kv/core/MemoryManager.h"

#include <iostream>

namespace KV {

namespace {

VariadicMemoryManager* g_engineArena = nullptr;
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

} // namespace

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
    g_engineArena = arena;
}

void MemoryManager::ClearInstance()
{
    g_engineArenaCreated = true;
    g_engineArena = nullptr;
}

void MemoryManager::DestroyInstance()
{
    g_engineArenaCreated = true;
    delete g_engineArena;
    g_engineArena = nullptr;
}

} // namespace KV
