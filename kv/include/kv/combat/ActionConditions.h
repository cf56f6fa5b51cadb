// Whether an action may begin now for a unit: the eleven conditions of the
// action tables. Each reads the unit arrays and the board and changes nothing.
//
// Terms: a tile is adjacent when it is linked to the unit's tile and holds the
// opponent side (BoardGraph::GetNeighboursOfFraction); the priority opponent is
// GetPriorityOpponent's; the special target is the first other unit whose
// entity is the unit's SpecialTarget, dead or not; row reach means the same row
// and a column difference of at most Range.
#pragma once

#include "kv/board/ActionTables.h"

#include <cstdint>

namespace KV {

// With a priority opponent: it is not adjacent; without: no tile is adjacent.
// False without opponents.
bool MoveToTargetCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);
// With a priority opponent: it is adjacent; without: a tile is adjacent.
// False without opponents.
bool AttackCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);
// With a special target: it is not adjacent and AttackCondition does not hold
// (the unit has nobody to fight where it stands); without: opponents exist and
// no tile is adjacent.
bool StrikeMoveCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);
// With a special target: it is adjacent; without: opponents exist and a tile
// is adjacent.
bool StrikeCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);
// Some other unit of the opponent side is not dead.
bool OpponentAliveCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);
// Opponents exist and a tile is adjacent.
bool OpponentAdjacentCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);
bool AlwaysCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);
// With a priority opponent: it is out of row reach; without: no opponent is in
// row reach. False without opponents.
bool RangedMoveCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);
// The converse of RangedMoveCondition; false without opponents.
bool RangedAttackCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);
// False without allies; otherwise not HealCondition.
bool HealerMoveCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);
// True without allies; otherwise some ally is at a Manhattan distance below
// Range (strictly).
bool HealCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board);

} // namespace KV
