// The back-to-front order of one camera pass: ascending z by the renderer's own
// quicksort (Lomuto partition, first element as pivot). The scheme is kept as it
// is because it fixes the order of sprites with equal z, which scenes rely on:
// for z (1, 0, 0) the order is the third, the second, the first.
#pragma once

#include <cstddef>
#include <vector>

namespace KV {

// Indices into z, in drawing order.
std::vector<std::size_t> BackToFrontOrder(std::vector<float> z);

} // namespace KV
