#include "kv/ecs/ComponentPool.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "kv/ecs/ComponentRegistry.h"

namespace KV {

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
        capacity_ = 0;
    }
}

std::uint32_t ComponentPool::PositionOf(Entity entity) const
{
    const std::uint32_t page = entity.index >> kPageBits;
    if (page >= positions_.size() || !positions_[page])
        return kNoPosition;
    const std::uint32_t position = positions_[page][entity.index & (kPageSize - 1)];
    // The index is by slot only: a stale id of the same slot must not match.
    if (position == kNoPosition || owners_[position] != entity)
        return kNoPosition;
    return position;
}

void ComponentPool::SetPosition(std::uint32_t slot, std::uint32_t position)
{
    const std::uint32_t page = slot >> kPageBits;
    if (page >= positions_.size())
        positions_.resize(page + 1);
    if (!positions_[page]) {
        positions_[page] = std::make_unique<std::uint32_t[]>(kPageSize);
        std::fill_n(positions_[page].get(), kPageSize, kNoPosition);
    }
    positions_[page][slot & (kPageSize - 1)] = position;
}

void* ComponentPool::Push(Entity entity)
{
    const std::uint32_t position = Count();
    if (position >= capacity_) {
        std::cout << "Component pool of " << ComponentRegistry::NameAt(typeIndex_) << " is full ("
                  << capacity_ << " components): the component is not added" << std::endl;
        return nullptr;
    }
    if (!block_.Commit((std::size_t{position} + 1) * size_)) {
        std::cout << "Component pool of " << ComponentRegistry::NameAt(typeIndex_) << " cannot grow (no memory for "
                  << position + 1 << " components): the component is not added" << std::endl;
        return nullptr;
    }
    owners_.push_back(entity);
    SetPosition(entity.index, position);
    Changed();
    return SlotAt(position);
}

bool ComponentPool::ReserveOne()
{
    const std::uint32_t count = Count();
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

void* ComponentPool::PushCopy(Entity entity, const void* bytes)
{
    void* slot = Push(entity);
    if (slot)
        std::memcpy(slot, bytes, size_);
    return slot;
}

bool ComponentPool::Remove(Entity entity)
{
    const std::uint32_t position = PositionOf(entity);
    if (position == kNoPosition)
        return false;
    const std::uint32_t last = Count() - 1;
    if (position != last) {
        std::memcpy(SlotAt(position), SlotAt(last), size_);
        std::memset(SlotAt(last), 0, size_);
        owners_[position] = owners_[last];
        SetPosition(owners_[position].index, position);
    }
    owners_.pop_back();
    SetPosition(entity.index, kNoPosition);
    Changed();
    return true;
}

void ComponentPool::Clear()
{
    owners_.clear();
    positions_.clear();
    Changed();
}

} // namespace KV
