/*
 * Serves variable-size requests from one heap buffer of Capacity bytes with a first-fit free list.
 * Each free region starts with a Node holding its size and the next free region. The list is kept
 * sorted by address so Free can find the neighbours to merge with. No header is kept in handed-out
 * memory, so callers must pass Free the same size they passed Allocate. The destructor reports any
 * bytes still out.
 */
#include "kv/core/FreeListMemoryManager.h"

#include <new>
#include <ostream>

namespace KV {

struct FreeListMemoryManager::Node
{
    std::uint64_t size;
    Node* next;
};

namespace {

constexpr std::uint64_t NodeSize = 16;

// Sizes below NodeSize become NodeSize and others round up to a multiple of 8, so 5 becomes 16 and
// 17 becomes 24; anything over Capacity is refused.
bool RoundedSize(std::uint64_t size, std::uint64_t& rounded)
{
    if (size > FreeListMemoryManager::Capacity)
        return false;
    rounded = size < NodeSize ? NodeSize : (size + 7) & ~std::uint64_t{7};
    return true;
}

std::byte* End(void* region, std::uint64_t size)
{
    return static_cast<std::byte*>(region) + size;
}

} // namespace

FreeListMemoryManager::FreeListMemoryManager(std::ostream& report)
    : m_report(report)
    , m_buffer(new std::byte[Capacity])
{
    // At the start the whole buffer is one free region, with its Node at the buffer's first byte.
    m_freeList = new (m_buffer.get()) Node{Capacity, nullptr};
}

FreeListMemoryManager::~FreeListMemoryManager()
{
    if (m_allocatedBytes != 0) {
        m_report << "Variadic Memory Manager has detected Memory Leak!"
                 << "Num of memory not freed = " << m_allocatedBytes << std::flush;
    }
}

void* FreeListMemoryManager::Allocate(std::uint64_t size)
{
    if (!RoundedSize(size, size))
        return nullptr;
    Node** link = &m_freeList;
    // link trails the walk as the pointer that leads to region, so a region can be unlinked or
    // replaced without walking the list again.
    for (Node* region = m_freeList; region; link = &region->next, region = region->next) {
        if (region->size < size)
            continue;
        const std::uint64_t remainder = region->size - size;
        // An exact fit is unlinked whole. A remainder larger than NodeSize becomes a new free
        // region just after the handed-out bytes. A remainder of NodeSize or less is passed over
        // and the search goes on.
        if (remainder == 0) {
            *link = region->next;
        } else if (remainder > NodeSize) {
            *link = new (End(region, size)) Node{remainder, region->next};
            ++m_blockCount;
        } else {
            continue;
        }
        m_allocatedBytes += size;
        // The handed-out block starts where the free region's Node was.
        return region;
    }
    return nullptr;
}

void FreeListMemoryManager::Free(void* address, std::uint64_t size)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(m_buffer.get());
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    // Null, oversized or out-of-buffer addresses, and ranges running past the end of the buffer,
    // are ignored without a report.
    if (!address || !RoundedSize(size, size) || at < begin || at >= begin + Capacity || at - begin > Capacity - size)
        return;
    auto* bytes = static_cast<std::byte*>(address);

    Node* before = nullptr;
    Node* after = m_freeList;
    // Stops at the first free region at or after the address; before is the last free region below
    // it.
    while (after && reinterpret_cast<std::byte*>(after) < bytes) {
        before = after;
        after = after->next;
    }
    // A range that overlaps a free region was never handed out as it stands.
    if ((before && End(before, before->size) > bytes) || (after && End(bytes, size) > reinterpret_cast<std::byte*>(after)))
        return;

    const bool joinsBefore = before && End(before, before->size) == bytes;
    const bool joinsAfter = after && End(bytes, size) == reinterpret_cast<std::byte*>(after);
    // Merging stops neighbours from staying split: with free regions at 0–32 and 64–96, freeing 32
    // bytes at 32 leaves one 96-byte region at 0.
    if (joinsBefore) {
        before->size += size;
        if (joinsAfter) {
            before->size += after->size;
            before->next = after->next;
            m_blockCount -= 2;
        } else {
            m_blockCount -= 1;
        }
    } else {
        Node* node = joinsAfter ? new (bytes) Node{size + after->size, after->next} : new (bytes) Node{size, after};
        if (joinsAfter)
            m_blockCount -= 1;
        if (before)
            before->next = node;
        else
            m_freeList = node;
    }
    m_allocatedBytes -= size;
}

void FreeListMemoryManager::PrintDebugInfo(std::ostream& out) const
{
    auto printSize = [&out](std::uint64_t bytes) {
        out << bytes << " Bytes , " << static_cast<float>(bytes) / 1024.0f << " KB" << " , "
            << static_cast<float>(bytes) / 1048576.0f << " MB" << std::endl;
    };
    out << "Variadic Memory Debug Info:" << std::endl;
    out << "Size of memory: ";
    printSize(Capacity);
    out << "Size of memory used: ";
    printSize(m_allocatedBytes);
    out << "mNumOIfBlocks: " << m_blockCount << std::endl;
    int number = 0;
    for (const Node* region = m_freeList; region; region = region->next, ++number) {
        out << "Free Block Num: " << number << std::endl;
        out << "Free Block Address: " << std::hex << reinterpret_cast<std::uintptr_t>(region) << std::dec << std::endl;
        out << "Free Block Size: ";
        printSize(region->size);
    }
}

} // namespace KV
