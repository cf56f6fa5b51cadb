// Entity ids: a 1-based slot in the entity table and the generation the slot had
// when the id was handed out. Removing an entity advances its slot's generation,
// so every id kept from before names nothing afterwards.
#pragma once

#include <cstdint>
#include <functional>

namespace KV {

struct Entity {
    std::uint32_t index = 0;      // 1-based slot; 0 is never a living entity
    std::uint32_t generation = 0;

    // The id as one 64-bit value: slot in the low half, generation in the high half.
    constexpr std::uint64_t Value() const { return (std::uint64_t{generation} << 32) | index; }
    static constexpr Entity FromValue(std::uint64_t value)
    {
        return Entity{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
    }

    friend constexpr bool operator==(Entity a, Entity b) = default;
};

// The id that names no entity.
inline constexpr Entity InvalidEntity{};

static_assert(sizeof(Entity) == 8);

} // namespace KV

template <>
struct std::hash<KV::Entity> {
    std::size_t operator()(KV::Entity e) const noexcept { return std::hash<std::uint64_t>{}(e.Value()); }
};
