// Asks the board to create an enemy unit on a tile at the end of its next
// update.
#pragma once

#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

struct SummonEnemy : Event {
    // The summoning effect (13) and the class's own action list.
    SummonEnemy(std::uint8_t classType_, std::int32_t column_, std::int32_t row_)
        : classType(classType_), column(column_), row(row_), effectId(13), preset(0) {}
    std::uint8_t classType; // KV::ClassType, 0 to 3
    std::int32_t column;
    std::int32_t row;
    std::uint8_t effectId; // shown on the tile
    std::uint8_t preset;   // non-zero: the unit only idles
};

} // namespace KV::EVENT
