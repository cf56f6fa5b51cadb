#include "kv/core/VariadicMemoryManager.h"

#include <cstring>
#include <limits>
#include <new>

namespace KV {

namespace {

constexpr std::uint32_t NoBlock = std::numeric_limits<std::uint32_t>::max();

static_assert(VariadicMemoryManager::Capacity < NoBlock, "block offsets must fit in 32 bits");

// Data length a request occupies: the product, rounded up to the alignment; a
// request for nothing still gets one slot, so that its address is its own and
// not the next block's header. Returns false when the product overflows or
// could never fit.
bool DataLength(std::uint64_t elementSize, std::uint64_t elementCount, std::uint64_t& length)
{
    std::uint64_t bytes = elementSize;
    if (elementCount != 1 && __builtin_mul_overflow(elementSize, elementCount, &bytes))
        return false;
    if (bytes > VariadicMemoryManager::Capacity)
        return false;
    const std::uint64_t mask = VariadicMemoryManager::Alignment - 1;
    length = bytes == 0 ? VariadicMemoryManager::Alignment : (bytes + mask) & ~mask;
    return true;
}

// The links of a free block, kept in its header's element count field, which a
// free block does not need (its count is 1 by definition).
struct FreeLinks
{
    std::uint32_t previous;
    std::uint32_t next;
};

static_assert(sizeof(FreeLinks) == sizeof(std::uint64_t));

} // namespace

// Element size, element count, next, in-use flag: the four fields fill the 32
// bytes. The flag's padding carries the offset of the previous header, so a
// release finds its neighbour without walking from the first block.
struct VariadicMemoryManager::BlockHeader
{
    std::uint64_t elementSize; // data length while free
    std::uint64_t elementCount; // free-list links while free
    BlockHeader* next;
    std::uint8_t inUse;
    std::uint8_t unused[3];
    std::uint32_t previous; // offset of the previous header, NoBlock for the first

    std::byte* Data() { return reinterpret_cast<std::byte*>(this) + HeaderSize; }

    FreeLinks Links()
    {
        FreeLinks links;
        std::memcpy(&links, &elementCount, sizeof links);
        return links;
    }

    void SetLinks(FreeLinks links) { std::memcpy(&elementCount, &links, sizeof links); }
};

VariadicMemoryManager::VariadicMemoryManager()
    : m_buffer(new std::byte[Capacity])
    , m_bytesInUse(HeaderSize)
    , m_blockCount(1)
    , m_firstFree(0)
{
    static_assert(sizeof(BlockHeader) == HeaderSize);
    BlockHeader* first = new (m_buffer.get()) BlockHeader{};
    first->elementSize = Capacity - HeaderSize;
    first->next = nullptr;
    first->inUse = 0;
    first->previous = NoBlock;
    first->SetLinks({NoBlock, NoBlock});
}

VariadicMemoryManager::~VariadicMemoryManager() = default;

inline VariadicMemoryManager::BlockHeader* VariadicMemoryManager::HeaderAt(std::uint32_t offset) const
{
    if (offset == NoBlock)
        return nullptr;
    return reinterpret_cast<BlockHeader*>(m_buffer.get() + offset);
}

inline std::uint32_t VariadicMemoryManager::OffsetOf(const BlockHeader* header) const
{
    if (!header)
        return NoBlock;
    return static_cast<std::uint32_t>(reinterpret_cast<const std::byte*>(header) - m_buffer.get());
}

inline VariadicMemoryManager::BlockHeader* VariadicMemoryManager::Previous(const BlockHeader* header) const
{
    return HeaderAt(header->previous);
}

// Compares addresses as integers, so that an address from anywhere is only
// looked at, never dereferenced, until it is known to lie inside the arena.
// A header is taken as real when its neighbours in the chain name it: headers
// only ever point at headers, so an address inside a block's data, or a block
// already merged away, fails the test.
inline const VariadicMemoryManager::BlockHeader* VariadicMemoryManager::FindHeader(const void* pointer) const
{
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    const auto begin = reinterpret_cast<std::uintptr_t>(m_buffer.get());
    if (address < begin + HeaderSize || address > begin + Capacity || address % Alignment != 0)
        return nullptr;
    const auto offset = static_cast<std::uint32_t>(address - begin - HeaderSize);
    const BlockHeader* header = HeaderAt(offset);

    if (header->previous == NoBlock) {
        if (offset != 0)
            return nullptr;
    } else if (header->previous >= offset || header->previous % Alignment != 0
        || HeaderAt(header->previous)->next != header) {
        return nullptr;
    }

    const auto next = reinterpret_cast<std::uintptr_t>(header->next);
    if (next != 0) {
        if (next < address || next > begin + Capacity - HeaderSize || next % Alignment != 0
            || header->next->previous != offset)
            return nullptr;
    }
    return header;
}

void VariadicMemoryManager::LinkFreeAfter(BlockHeader* block, BlockHeader* previousFree)
{
    const std::uint32_t self = OffsetOf(block);
    FreeLinks links{OffsetOf(previousFree), NoBlock};
    if (previousFree) {
        FreeLinks before = previousFree->Links();
        links.next = before.next;
        before.next = self;
        previousFree->SetLinks(before);
    } else {
        links.next = m_firstFree;
        m_firstFree = self;
    }
    if (BlockHeader* after = HeaderAt(links.next)) {
        FreeLinks afterLinks = after->Links();
        afterLinks.previous = self;
        after->SetLinks(afterLinks);
    }
    block->SetLinks(links);
}

inline void VariadicMemoryManager::UnlinkFree(BlockHeader* block)
{
    const FreeLinks links = block->Links();
    if (BlockHeader* before = HeaderAt(links.previous)) {
        FreeLinks beforeLinks = before->Links();
        beforeLinks.next = links.next;
        before->SetLinks(beforeLinks);
    } else {
        m_firstFree = links.next;
    }
    if (BlockHeader* after = HeaderAt(links.next)) {
        FreeLinks afterLinks = after->Links();
        afterLinks.previous = links.previous;
        after->SetLinks(afterLinks);
    }
}

inline void VariadicMemoryManager::ReplaceFree(BlockHeader* oldBlock, BlockHeader* newBlock)
{
    const FreeLinks links = oldBlock->Links();
    const std::uint32_t self = OffsetOf(newBlock);
    if (BlockHeader* before = HeaderAt(links.previous)) {
        FreeLinks beforeLinks = before->Links();
        beforeLinks.next = self;
        before->SetLinks(beforeLinks);
    } else {
        m_firstFree = self;
    }
    if (BlockHeader* after = HeaderAt(links.next)) {
        FreeLinks afterLinks = after->Links();
        afterLinks.previous = self;
        after->SetLinks(afterLinks);
    }
    newBlock->SetLinks(links);
}

// The free block that precedes block in address order, found by stepping along
// the chain both ways at once, so the cost is the distance to the nearest free
// neighbour rather than to the start of the arena.
VariadicMemoryManager::BlockHeader* VariadicMemoryManager::NearestFreeBefore(BlockHeader* block) const
{
    BlockHeader* back = Previous(block);
    BlockHeader* ahead = block->next;
    while (back || ahead) {
        if (back) {
            if (!back->inUse)
                return back;
            back = Previous(back);
        }
        if (ahead) {
            if (!ahead->inUse)
                return HeaderAt(ahead->Links().previous);
            ahead = ahead->next;
        }
    }
    return nullptr;
}

void* VariadicMemoryManager::Allocate(std::uint64_t elementSize, std::uint64_t elementCount)
{
    std::uint64_t length = 0;
    if (!DataLength(elementSize, elementCount, length))
        return nullptr;

    for (BlockHeader* block = HeaderAt(m_firstFree); block; block = HeaderAt(block->Links().next)) {
        const std::uint64_t available = block->elementSize;
        if (available == length) {
            UnlinkFree(block);
            m_bytesInUse += length;
        } else if (available > length + SplitSlack) {
            BlockHeader* rest = new (block->Data() + length) BlockHeader;
            rest->elementSize = available - length - HeaderSize;
            rest->next = block->next;
            rest->inUse = 0;
            rest->previous = OffsetOf(block);
            if (rest->next)
                rest->next->previous = OffsetOf(rest);
            ReplaceFree(block, rest);
            block->next = rest;
            m_bytesInUse += length + HeaderSize;
            ++m_blockCount;
        } else {
            continue;
        }
        block->elementSize = elementSize;
        block->elementCount = elementCount;
        block->inUse = 1;
        return block->Data();
    }
    return nullptr;
}

void VariadicMemoryManager::Free(void* pointer)
{
    BlockHeader* block = const_cast<BlockHeader*>(FindHeader(pointer));
    if (!block || !block->inUse)
        return;

    // The chain has no gaps: a block's data runs up to the next header.
    const std::byte* end = block->next ? reinterpret_cast<const std::byte*>(block->next) : m_buffer.get() + Capacity;
    const std::uint64_t length = static_cast<std::uint64_t>(end - block->Data());
    block->elementSize = length;
    block->inUse = 0;

    BlockHeader* before = Previous(block);
    BlockHeader* after = block->next;
    const bool mergeBefore = before && !before->inUse;
    const bool mergeAfter = after && !after->inUse;

    // Unhooks the block that follows `survivor` in the chain, which has just
    // become part of survivor's data.
    auto absorbNext = [this](BlockHeader* survivor) {
        BlockHeader* gone = survivor->next;
        survivor->elementSize += gone->elementSize + HeaderSize;
        survivor->next = gone->next;
        if (survivor->next)
            survivor->next->previous = OffsetOf(survivor);
        --m_blockCount;
    };

    if (mergeBefore) {
        if (mergeAfter)
            UnlinkFree(after);
        absorbNext(before);
        if (mergeAfter)
            absorbNext(before);
        m_bytesInUse -= length + HeaderSize * (mergeAfter ? 2 : 1);
    } else if (mergeAfter) {
        ReplaceFree(after, block);
        absorbNext(block);
        m_bytesInUse -= length + HeaderSize;
    } else {
        LinkFreeAfter(block, NearestFreeBefore(block));
        m_bytesInUse -= length;
    }
}

std::uint64_t VariadicMemoryManager::GetCount(const void* pointer) const
{
    const BlockHeader* block = FindHeader(pointer);
    if (!block)
        return 0;
    return block->inUse ? block->elementCount : 1;
}

bool VariadicMemoryManager::Owns(const void* pointer) const
{
    const BlockHeader* block = FindHeader(pointer);
    return block && block->inUse;
}

} // namespace KV
