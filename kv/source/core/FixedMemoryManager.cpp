/*
 * Hands out equal-size blocks from one caller-supplied region of BlockCount blocks. Free blocks
 * form a singly linked list whose links are 4-byte block indices stored inside the blocks
 * themselves, and a bitmap marks which blocks are out. Create must run first. Allocate and
 * DeAllocate then move blocks on and off the head of the list, and Destroy reports leaks and bad
 * frees and returns the region for its owner to release.
 */
#include "kv/core/FixedMemoryManager.h"

#include <cstring>
#include <ostream>

namespace KV {

namespace {

std::uint32_t ReadLink(const std::byte* block)
{
    std::uint32_t index;
    std::memcpy(&index, block, sizeof index);
    return index;
}

void WriteLink(std::byte* block, std::uint32_t index)
{
    std::memcpy(block, &index, sizeof index);
}

} // namespace

// A null start leaves zero free blocks, so every Allocate returns null.
void FixedMemoryManager::Create(std::uint32_t blockSize, void* start)
{
    m_numBlocks = BlockCount;
    // The free list keeps a 4-byte index in each free block.
    m_blockSize = blockSize < sizeof(std::uint32_t) ? sizeof(std::uint32_t) : blockSize;
    m_start = static_cast<std::byte*>(start);
    m_next = m_start;
    m_freeBlocks = m_start ? m_numBlocks : 0;
    m_initializedBlocks = 0;
    m_invalidDeletes = 0;
    std::memset(m_handedOut, 0, sizeof m_handedOut);
}

std::byte* FixedMemoryManager::AddrFromIndex(std::uint32_t index) const
{
    return m_start + static_cast<std::uint32_t>(index * m_blockSize);
}

std::uint32_t FixedMemoryManager::IndexFromAddr(const void* address) const
{
    const auto offset = static_cast<std::uint32_t>(static_cast<const std::byte*>(address) - m_start);
    return offset / m_blockSize;
}

bool FixedMemoryManager::IsHandedOut(std::uint32_t index) const
{
    // Block index selects bit index % 64 of word index / 64: block 70 is bit 6 of word 1.
    return (m_handedOut[index / 64] >> (index % 64)) & 1;
}

void FixedMemoryManager::SetHandedOut(std::uint32_t index, bool handedOut)
{
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    if (handedOut)
        m_handedOut[index / 64] |= bit;
    else
        m_handedOut[index / 64] &= ~bit;
}

void* FixedMemoryManager::Allocate()
{
    // Links are written lazily, one block per call and always one ahead of use. The first call
    // links block 0 to 1 and hands out block 0; the second links 1 to 2 and hands out 1. If block
    // 0 is then freed back to the head, the next call still links 2 to 3 and returns block 0.
    if (m_start && m_initializedBlocks < m_numBlocks) {
        WriteLink(AddrFromIndex(m_initializedBlocks), m_initializedBlocks + 1);
        ++m_initializedBlocks;
    }
    if (m_freeBlocks == 0)
        return nullptr;
    std::byte* result = m_next;
    --m_freeBlocks;
    // When the last free block goes, m_next becomes null instead of following the final link,
    // which points one past the end.
    m_next = m_freeBlocks > 0 ? AddrFromIndex(ReadLink(result)) : nullptr;
    SetHandedOut(IndexFromAddr(result), true);
    return result;
}

void FixedMemoryManager::DeAllocate(void* block)
{
    if (!block)
        return;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto begin = reinterpret_cast<std::uintptr_t>(m_start);
    const std::uint64_t size = std::uint64_t{m_numBlocks} * m_blockSize;
    // Rejects an address outside the region, one not on a block boundary, or a block not marked
    // out, which includes a second free of the same block. Each rejection only raises the count
    // that Destroy reports.
    if (!m_start || address < begin || address - begin >= size || (address - begin) % m_blockSize != 0
        || !IsHandedOut(IndexFromAddr(block))) {
        ++m_invalidDeletes;
        return;
    }
    auto* bytes = static_cast<std::byte*>(block);
    // The freed block becomes the new head and stores the old head's index, or m_numBlocks as an
    // end marker when the list was empty.
    WriteLink(bytes, m_next ? IndexFromAddr(m_next) : m_numBlocks);
    m_next = bytes;
    ++m_freeBlocks;
    SetHandedOut(IndexFromAddr(block), false);
}

void* FixedMemoryManager::Destroy(std::ostream& report)
{
    if (m_start && m_freeBlocks < m_numBlocks) {
        const std::uint32_t leaked = m_numBlocks - m_freeBlocks;
        report << "Fixed Memory Manager: " << m_blockSize << "Bytes has detected Memory Leak!" << std::endl;
        report << "Num of blocks leak: " << leaked << std::endl;
        report << "Bytes leaked: " << static_cast<std::uint32_t>(leaked * m_blockSize) << std::endl;
    }
    if (m_invalidDeletes > 0) {
        report << "Fixed Memory Manager has detected, Invalid Delete(deletion of invalid pointers or double delete)!"
               << std::endl;
    }
    // The manager never frees the region itself; the caller gets it back to release.
    return m_start;
}

void FixedMemoryManager::PrintInfo(std::ostream& out) const
{
    out << "Fixed Sized Memory manager for size: " << m_blockSize << " bytes" << std::endl;
    out << "Num Of Blocks: " << m_numBlocks << std::endl;
    out << "Num Of Free Blocks: " << m_freeBlocks << std::endl;
    out << "Num Of Initalized Blocks: " << m_initializedBlocks << std::endl;
    out << std::endl;
}

} // namespace KV
