// Show where terrain of the kind would go if raised on tile (x, y): kind 1
// previews the 3 x 3 block around it, any other kind the column of three.
#pragma once

#include "kv/ecs/Event.h"

#include <cstdint>

struct ShadowTerrainCreate : public KV::Event {
    ShadowTerrainCreate(std::int32_t x_, std::int32_t y_, std::int32_t kind_) : x(x_), y(y_), kind(kind_) {}
    std::int32_t x;    // tile column
    std::int32_t y;    // tile row
    std::int32_t kind; // as the board's terrain kinds
};
