// Who stands with and against a unit, read from the board's unit arrays.
#pragma once

#include "kv/board/UnitArrays.h"

#include <cstdint>
#include <vector>

namespace KV {

// The living units of the other side (side 1 for a unit of side 0, side 0 for
// any other), in unit order.
std::vector<std::uint64_t> GetOpponents(std::uint64_t unit, const UnitArrays* arrays);
// The other living units of the unit's side, in unit order.
std::vector<std::uint64_t> GetAllies(std::uint64_t unit, const UnitArrays* arrays);
// The opponent with the highest Weight above 0, the first on ties; -1 when no
// opponent has a positive Weight.
std::int64_t GetPriorityOpponent(std::uint64_t unit, const UnitArrays* arrays);

} // namespace KV
