// Names one body within a physics step: which of the four body sets it lies in
// (shape and static flag) and its position in that set's query order.
#pragma once

#include <cstdint>

namespace KV {

enum ColliderShape : std::int32_t { ColliderBox = 0, ColliderCircle = 1 };

struct ColliderRef {
    std::int32_t shape = ColliderBox;
    std::uint8_t isStatic = 0;
    std::uint64_t index = 0;
};

} // namespace KV
