// Choosing whom an action aims at, rolling what it deals, and finding the
// straight-line tiles around a unit. Everything works on the board's unit
// arrays and tile coordinates and changes no component.
#pragma once

#include "kv/board/BoardGraph.h"
#include "kv/board/UnitArrays.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace KV {

// Picks one of at least two candidates for the acting unit.
using TargetPolicy = std::function<std::uint64_t(std::uint64_t unit, const std::vector<std::uint64_t>& candidates,
                                                 const UnitArrays* arrays)>;

// Target filter -> policy for filters 0 to 14; filter 15 ("Invalid Filter") has none.
const std::map<std::uint8_t, TargetPolicy>& TargetPolicyTable();

inline constexpr std::uint8_t kInvalidFilter = 15;

// The living unit standing on each tile, in tile order (the first living one
// in unit order); tiles without a living unit add nothing.
std::vector<std::uint64_t> UnitsOnTiles(const std::vector<std::pair<std::int32_t, std::int32_t>>& tiles,
                                        const UnitArrays* arrays);
// Opponents on the up to four linked neighbour tiles held by the opponent side.
std::vector<std::uint64_t> AdjacentOpponents(std::uint64_t unit, const UnitArrays* arrays, const BoardGraph& board);

// The opponent side of a unit's side: 1 for side 0, 0 otherwise.
std::uint8_t OpponentFraction(std::uint8_t fraction);

// One candidate's unit index, or -1. One candidate is chosen whatever the
// filter, none yields -1, filter 15 (or any filter without a policy) the first.
std::int64_t ChooseTarget(const std::vector<std::uint64_t>& candidates, std::uint8_t filter, std::uint64_t unit,
                          const UnitArrays* arrays);

// Re-seeds the Random policy's generator from the seed source in force.
void ReseedTargetRandom();

// attack - s + (rand() mod (2r + 1)) with s = attack x variance and r = s
// truncated, squared over itself plus defence. When that sum is 0 or less the
// roll v itself is returned (never below 0), so nothing divides by zero.
float RollDamage(float attack, float defence, float variance);

// A tile at the far end of a straight line from an anchor, and the direction
// of the line (0 up, 1 down, 2 left, 3 right).
struct LineEnd {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::uint8_t Direction = 0;
};

// For each direction from the anchor's tile (up, down, right, left, in that
// order), the farthest tile within reach before a tile blocked by the acting
// unit's opponents or by unpassable terrain. Lines of length 0 add nothing.
std::vector<LineEnd> StraightLineReach(std::int32_t reach, std::uint64_t unit, std::uint64_t anchor,
                                       const UnitArrays* arrays, const BoardGraph& board);

// 4 for 0, 0 (up) for d > 0, 1 (down) for d < 0.
std::uint8_t DirectionOfDelta(std::int32_t d);
// Facing from one tile toward another: columns first, then rows, 4 when equal.
std::uint8_t FacingToward(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY);

} // namespace KV
