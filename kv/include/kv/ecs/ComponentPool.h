// The components of one pooled type, side by side in the order of the owner
// list: slot i holds the component of Owners()[i]. Removal moves the last
// component into the hole, so the pool stays dense.
//
// The block is reserved for the pool's whole capacity and backed by memory as it
// fills, so slot addresses never move; they stay valid until the next removal
// from the pool. An index from entity slot to pool position makes finding an
// entity's component constant time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "kv/ecs/Entity.h"
#include "kv/ecs/ReservedMemory.h"

namespace KV {

class ComponentPool {
public:
    // Components per type when nothing else is asked for.
    static constexpr std::uint32_t kDefaultCapacity = 1u << 20;
    static constexpr std::uint32_t kNoPosition = ~0u;

    // `prototype` points to `componentSize` bytes holding the type's default value.
    ComponentPool(std::int32_t typeIndex, std::uint32_t componentSize, const void* prototype,
                  std::uint32_t capacity);
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    std::int32_t TypeIndex() const { return typeIndex_; }
    std::uint32_t ComponentSize() const { return size_; }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(owners_.size()); }
    std::uint32_t Capacity() const { return capacity_; }
    bool IsFull() const { return Count() >= capacity_; }
    const std::vector<Entity>& Owners() const { return owners_; }
    std::size_t CommittedBytes() const { return block_.CommittedBytes(); }

    // Position of the entity's component, kNoPosition when it has none here.
    // The index is by slot and remembers the generation of the id it was filled
    // for, so a stale id of the same slot does not match: one look at the page
    // answers whether this id holds a component here and where.
    std::uint32_t PositionOf(Entity entity) const
    {
        const std::uint32_t page = entity.index >> kPageBits;
        if (page >= positions_.size() || !positions_[page])
            return kNoPosition;
        const IndexEntry& entry = positions_[page][entity.index & (kPageSize - 1)];
        return entry.generation == entity.generation ? entry.position : kNoPosition;
    }
    void* Find(Entity entity) { return SlotOrNull(PositionOf(entity)); }
    const void* Find(Entity entity) const { return const_cast<ComponentPool*>(this)->Find(entity); }
    void* SlotAt(std::uint32_t position) { return block_.Data() + std::size_t{position} * size_; }
    const void* SlotAt(std::uint32_t position) const { return block_.Data() + std::size_t{position} * size_; }

    // Appends a slot for an entity that has none here. The slot is left unwritten
    // for the caller to construct into; null when the pool is full.
    void* Push(Entity entity)
    {
        const std::uint32_t position = Count();
        if (position >= capacity_ || !block_.Commit((std::size_t{position} + 1) * size_))
            return RefusePush();
        owners_.push_back(entity);
        SetPosition(entity, position);
        Changed();
        return SlotAt(position);
    }
    // Appends a slot holding a copy of `bytes` (componentSize bytes).
    void* PushCopy(Entity entity, const void* bytes)
    {
        void* slot = Push(entity);
        if (slot)
            std::memcpy(slot, bytes, size_);
        return slot;
    }
    // Appends a slot holding the type's default value.
    void* PushDefault(Entity entity) { return PushCopy(entity, prototype_); }
    // Swap-removes the entity's component; false when it has none here.
    bool Remove(Entity entity)
    {
        const std::uint32_t position = PositionOf(entity);
        if (position == kNoPosition)
            return false;
        const std::uint32_t last = Count() - 1;
        if (position != last) {
            std::memcpy(SlotAt(position), SlotAt(last), size_);
            std::memset(SlotAt(last), 0, size_);
            owners_[position] = owners_[last];
            SetPosition(owners_[position], position);
        }
        owners_.pop_back();
        SetPosition(entity, kNoPosition);
        Changed();
        return true;
    }
    // Forgets every owner; the memory stays for the next scene.
    void Clear();

    // Makes sure one more component can be pushed: false (with one line) when
    // the pool is full or its memory cannot grow. A push after a true answer
    // cannot fail.
    bool ReserveOne();
    // A counter this pool advances whenever its owners or their positions
    // change (push, remove, clear); null for none.
    void SetChangeCounter(std::uint64_t* counter) { changes_ = counter; }

private:
    static constexpr std::uint32_t kPageBits = 10;
    static constexpr std::uint32_t kPageSize = 1u << kPageBits;
    // The position of a slot's component and the generation of its owner.
    struct IndexEntry {
        std::uint32_t position = kNoPosition;
        std::uint32_t generation = 0;
    };
    using Page = std::unique_ptr<IndexEntry[]>;

    void* SlotOrNull(std::uint32_t position) { return position == kNoPosition ? nullptr : SlotAt(position); }
    void SetPosition(Entity owner, std::uint32_t position)
    {
        const std::uint32_t page = owner.index >> kPageBits;
        if (page >= positions_.size() || !positions_[page])
            AddPage(page);
        positions_[page][owner.index & (kPageSize - 1)] = IndexEntry{position, owner.generation};
    }
    void AddPage(std::uint32_t page);
    // One line saying why a push is refused; null.
    void* RefusePush() const;
    void Changed()
    {
        if (changes_)
            ++*changes_;
    }

    std::int32_t typeIndex_;
    std::uint32_t size_;
    std::uint32_t capacity_;
    const void* prototype_;
    ReservedMemory block_;
    std::vector<Entity> owners_;
    // Entity slot -> position in owners_ and the owner's generation, in pages
    // made on first use.
    std::vector<Page> positions_;
    std::uint64_t* changes_ = nullptr;
};

} // namespace KV
