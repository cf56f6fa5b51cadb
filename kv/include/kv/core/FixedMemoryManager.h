// One pool of 8000 equal-sized blocks with a free list linked by block index,
// written lazily so that creating a pool touches none of its memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace KV {

class FixedMemoryManager
{
public:
    static constexpr std::uint32_t BlockCount = 8000;

    // Takes BlockCount * blockSize bytes at start (not owned). A null start
    // gives a pool with no blocks to hand out.
    void Create(std::uint32_t blockSize, void* start);
    // The next free block (the one given back last comes first), or null.
    void* Allocate();
    // Gives a block back. Null is ignored; an address that is not a block of
    // this pool, or a block already free, is ignored and counted as an invalid delete.
    void DeAllocate(void* block);
    // Writes the leak check to report and returns the pool's memory.
    void* Destroy(std::ostream& report);
    // Usage lines.
    void PrintInfo(std::ostream& out) const;

    std::byte* AddrFromIndex(std::uint32_t index) const;
    std::uint32_t IndexFromAddr(const void* address) const;

    std::uint32_t GetBlockSize() const { return m_blockSize; }
    std::uint32_t GetFreeBlocks() const { return m_freeBlocks; }
    std::uint32_t GetInitializedBlocks() const { return m_initializedBlocks; }
    const void* GetStart() const { return m_start; }

private:
    bool IsHandedOut(std::uint32_t index) const;
    void SetHandedOut(std::uint32_t index, bool handedOut);

    std::uint32_t m_numBlocks = BlockCount;
    std::uint32_t m_blockSize = 0;
    std::uint32_t m_freeBlocks = 0;
    std::uint32_t m_initializedBlocks = 0;
    std::byte* m_start = nullptr;
    std::byte* m_next = nullptr;
    std::uint32_t m_invalidDeletes = 0;
    // One bit per block, set while the block is handed out: a repeated or
    // foreign release would otherwise loop the free list back on itself.
    std::uint64_t m_handedOut[(BlockCount + 63) / 64] = {};
};

} // namespace KV
