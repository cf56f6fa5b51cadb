// The engine arena: one 256 MB buffer cut into a chain of blocks, each a 32-byte
// header followed by its data, handed out first fit. Event records, handlers and
// the event manager's containers live here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace KV {

class VariadicMemoryManager
{
public:
    static constexpr std::uint64_t Capacity = 268'435'456;
    static constexpr std::uint64_t HeaderSize = 32;
    // Every data length is a multiple of this, so records holding pointers or
    // strings are aligned wherever they land.
    static constexpr std::uint64_t Alignment = 8;
    // A free block is split only when the rest keeps more than this many bytes
    // beyond the new header; otherwise it is passed over.
    static constexpr std::uint64_t SplitSlack = 36;

    VariadicMemoryManager();
    ~VariadicMemoryManager();
    VariadicMemoryManager(const VariadicMemoryManager&) = delete;
    VariadicMemoryManager& operator=(const VariadicMemoryManager&) = delete;

    // Data address of a block for elementCount elements of elementSize bytes, or
    // null when the product overflows or no free block fits.
    void* Allocate(std::uint64_t elementSize, std::uint64_t elementCount);
    // Gives a block back. Null, foreign addresses and blocks already free are ignored.
    void Free(void* pointer);
    // Element count recorded for the block whose data begins at pointer; 0 when
    // no block's data begins there.
    std::uint64_t GetCount(const void* pointer) const;
    // True when pointer is the data address of a block in use.
    bool Owns(const void* pointer) const;

    std::uint64_t GetCapacity() const { return Capacity; }
    // Capacity minus the data bytes of all free blocks.
    std::uint64_t GetBytesInUse() const { return m_bytesInUse; }
    std::uint64_t GetBlockCount() const { return m_blockCount; }
    const std::byte* GetBuffer() const { return m_buffer.get(); }

private:
    struct BlockHeader;

    BlockHeader* HeaderAt(std::uint32_t offset) const;
    std::uint32_t OffsetOf(const BlockHeader* header) const;
    const BlockHeader* FindHeader(const void* pointer) const;
    BlockHeader* Previous(const BlockHeader* header) const;

    // Address-ordered list of the free blocks, linked through their data bytes;
    // first fit over it picks the same block as a walk over the whole chain.
    void LinkFreeAfter(BlockHeader* block, BlockHeader* previousFree);
    void UnlinkFree(BlockHeader* block);
    void ReplaceFree(BlockHeader* oldBlock, BlockHeader* newBlock);
    BlockHeader* NearestFreeBefore(BlockHeader* block) const;

    std::unique_ptr<std::byte[]> m_buffer;
    std::uint64_t m_bytesInUse = 0;
    std::uint64_t m_blockCount = 0;
    std::uint32_t m_firstFree;
};

} // namespace KV
