// Raises temporary terrain around a tile; the board handles it at once.
#pragma once

#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

struct CreateTerrain : Event {
    CreateTerrain(std::int32_t kind_, std::uint8_t weight_, std::int32_t column_, std::int32_t row_)
        : kind(kind_), column(column_), row(row_), weight(weight_) {}
    // 0 rock wall, 1 flame ground, 2 spikes, 3 slow; any other raises terrain 6.
    std::int32_t kind;
    std::int32_t column;
    std::int32_t row;
    std::uint8_t weight; // path weight of every raised tile
};

} // namespace KV::EVENT
