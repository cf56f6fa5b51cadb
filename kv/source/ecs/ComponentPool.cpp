/*
 * Keeps the components of one registered type in a block whose address space is reserved for the
 * full capacity at construction. ReserveOne commits that space one component at a time, and index
 * entries are held in separately allocated pages.
 */
#include "kv/ecs/ComponentPool.h"

#include <cstring>
#include <iostream>

#include "kv/ecs/ComponentRegistry.h"

namespace KV {

// The block length is computed in size_t so capacity × size cannot wrap at 32 bits: 100000 × 65536
// is about 6.5 billion bytes.
ComponentPool::ComponentPool(std::int32_t typeIndex, std::uint32_t componentSize, const void* prototype,
                             std::uint32_t capacity)
    : typeIndex_(typeIndex),
      size_(componentSize),
      capacity_(capacity),
      prototype_(prototype),
      block_(std::size_t{capacity} * componentSize)
{
    if (!block_.Data() && capacity > 0) {
        std::cout << "Component pool of " << ComponentRegistry::NameAt(typeIndex)
                  << ": address space for " << capacity << " components could not be reserved" << std::endl;
        // With no reservation the capacity drops to zero, so every later ReserveOne reports the
        // pool as full.
        capacity_ = 0;
    }
}

void ComponentPool::AddPage(std::uint32_t page)
{
    if (page >= positions_.size())
        positions_.resize(page + 1);
    // Replaces any page already in that slot; the new entries start value-initialised.
    positions_[page] = std::make_unique<IndexEntry[]>(kPageSize);
}

void* ComponentPool::RefusePush() const
{
    const std::uint32_t count = Count();
    if (count >= capacity_)
        std::cout << "Component pool of " << ComponentRegistry::NameAt(typeIndex_) << " is full (" << capacity_
                  << " components): the component is not added" << std::endl;
    else
        std::cout << "Component pool of " << ComponentRegistry::NameAt(typeIndex_) << " cannot grow (no memory for "
                  << count + 1 << " components): the component is not added" << std::endl;
    return nullptr;
}

bool ComponentPool::ReserveOne()
{
    const std::uint32_t count = Count();
    // Commits the bytes for count + 1 components; a reason is printed only when this fails.
    if (count < capacity_ && block_.Commit((std::size_t{count} + 1) * size_))
        return true;
    if (count < capacity_)
        std::cout << "Component pool of " << ComponentRegistry::NameAt(typeIndex_)
                  << " cannot grow (no memory for " << count + 1 << " components)" << std::endl;
    else
        std::cout << "Component pool of " << ComponentRegistry::NameAt(typeIndex_) << " is full (" << capacity_
                  << " components)" << std::endl;
    return false;
}

void ComponentPool::Clear()
{
    owners_.clear();
    positions_.clear();
    Changed();
}

} // namespace KV
