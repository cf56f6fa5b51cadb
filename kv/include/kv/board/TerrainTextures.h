// The texture of each kind of raised terrain; a kind without an entry shows
// an empty texture name.
#pragma once

#include "kv/sprite/LookupTable.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace KV {

namespace detail {
inline constexpr std::array<TableEntry<std::int32_t, std::string_view>, 4> TerrainTextureEntries{{
    {0, "Resources\\Textures\\Terrain\\Rock.dds"},
    {1, "Resources\\Textures\\VFX\\FlameGrounds.dds"},
    {2, "Resources\\Textures\\VFX\\Spike.dds"},
    // The slowing patch has no picture of its own.
    {3, "Resources\\Textures\\Terrain\\Rock.dds"},
}};
} // namespace detail

inline constexpr LookupTable<std::int32_t, std::string_view> TerrainTextureTable(detail::TerrainTextureEntries);

} // namespace KV
