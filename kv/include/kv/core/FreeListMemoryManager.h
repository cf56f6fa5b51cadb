// The pools' backing arena: first fit over an address-ordered list of free
// regions whose nodes live in the free memory itself; allocated blocks carry no
// header, so the owner gives the size back on release.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>

namespace KV {

class FreeListMemoryManager
{
public:
    static constexpr std::uint64_t Capacity = 268'435'456;

    // report receives the leak line at destruction (it must outlive the arena).
    explicit FreeListMemoryManager(std::ostream& report);
    ~FreeListMemoryManager();
    FreeListMemoryManager(const FreeListMemoryManager&) = delete;
    FreeListMemoryManager& operator=(const FreeListMemoryManager&) = delete;

    // First free region that fits, or null. Sizes are rounded up to 8 bytes,
    // and to at least one node, so that every released block can hold a node.
    void* Allocate(std::uint64_t size);
    // Gives back size bytes at address. Null, out-of-range addresses and
    // ranges that overlap a free region (a repeated release) are ignored.
    void Free(void* address, std::uint64_t size);
    // Usage and free-region lines.
    void PrintDebugInfo(std::ostream& out) const;

    std::uint64_t GetCapacity() const { return Capacity; }
    std::uint64_t GetAllocatedBytes() const { return m_allocatedBytes; }
    std::uint64_t GetBlockCount() const { return m_blockCount; }
    const std::byte* GetBuffer() const { return m_buffer.get(); }

private:
    struct Node;

    std::ostream& m_report;
    std::uint64_t m_allocatedBytes = 0;
    std::uint64_t m_blockCount = 1;
    Node* m_freeList = nullptr;
    std::unique_ptr<std::byte[]> m_buffer;
};

} // namespace KV
