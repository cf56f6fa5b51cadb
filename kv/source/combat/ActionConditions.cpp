/*
 * Answers whether each unit action may run, working from the unit arrays and the board graph.
 * Melee tests ask the board for the opposing side's tiles next to the unit, ranged tests look
 * along the unit's row within its Range, and healer tests measure grid distance to allies. Each
 * public condition reduces one of these to a boolean. Most helpers prefer the unit's priority
 * opponent or marked special target and fall back to any opponent when none is set.
 */
#include "kv/combat/ActionConditions.h"

#include "kv/board/BoardGraph.h"
#include "kv/board/UnitArrays.h"
#include "kv/combat/UnitQueries.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace KV {

using COMPONENT::GridData;

namespace {

// Player units face Enemy; every other fraction, NoFraction included, faces Player.
std::uint8_t OpponentSideOf(std::uint64_t unit, const UnitArrays* arrays)
{
    return (*arrays->characterData)[unit].FractionType == ToByte(FractionType::Player)
               ? ToByte(FractionType::Enemy)
               : ToByte(FractionType::Player);
}

// Passes the opposing side and the unit's grid position to GetNeighboursOfFraction, so the list
// holds only the neighbouring tiles it returns for that side.
std::vector<TileIndex> AdjacentTiles(std::uint64_t unit, const UnitArrays* arrays, const BoardGraph& board)
{
    const GridData& grid = (*arrays->gridData)[unit];
    return board.GetNeighboursOfFraction(OpponentSideOf(unit, arrays), grid.XPos, grid.YPos);
}

// Compares the other unit's current grid position with the list.
bool IsAdjacent(std::uint64_t other, const UnitArrays* arrays, const std::vector<TileIndex>& adjacent)
{
    const GridData& grid = (*arrays->gridData)[other];
    return std::find(adjacent.begin(), adjacent.end(), TileIndex{grid.XPos, grid.YPos}) != adjacent.end();
}

// A linear scan for the index whose entity is the unit's SpecialTarget. The unit itself is
// skipped, so a unit marked as its own target gives -1, as does a target not in the arrays.
std::int64_t SpecialTargetOf(std::uint64_t unit, const UnitArrays* arrays)
{
    const Entity target = (*arrays->aiData)[unit].SpecialTarget;
    for (std::uint64_t i = 0; i < arrays->Count(); ++i)
        if (i != unit && arrays->EntityOf(i) == target)
            return static_cast<std::int64_t>(i);
    return -1;
}

// Same row and a horizontal gap of at most the unit's own Range: with Range 3, a unit at (2,5)
// reaches (5,5) but not (6,5) or (3,4).
bool InRowReach(std::uint64_t unit, std::uint64_t other, const UnitArrays* arrays)
{
    const GridData& own = (*arrays->gridData)[unit];
    const GridData& theirs = (*arrays->gridData)[other];
    return own.YPos == theirs.YPos && std::abs(own.XPos - theirs.XPos) <= (*arrays->stats)[unit].Range;
}

// The answer of a test that needs opponents: none, or whether the one looked
// for is near (adjacent, or within row reach).
enum class Adjacency { NoOpponents, Adjacent, NotAdjacent };

// With a priority opponent, only that one counts as near; without one (a negative index), any
// opposing unit on a neighbouring tile does.
Adjacency OpponentAdjacency(std::uint64_t unit, const UnitArrays* arrays, const BoardGraph& board)
{
    if (GetOpponents(unit, arrays).empty())
        return Adjacency::NoOpponents;
    const std::int64_t priority = GetPriorityOpponent(unit, arrays);
    const std::vector<TileIndex> adjacent = AdjacentTiles(unit, arrays, board);
    const bool near = priority >= 0 ? IsAdjacent(static_cast<std::uint64_t>(priority), arrays, adjacent)
                                    : !adjacent.empty();
    return near ? Adjacency::Adjacent : Adjacency::NotAdjacent;
}

Adjacency SpecialTargetAdjacency(std::uint64_t unit, const UnitArrays* arrays, const BoardGraph& board)
{
    const std::int64_t target = SpecialTargetOf(unit, arrays);
    // When no marked target is found, this falls back to the same any-neighbour check as the
    // opponent test.
    if (target < 0) {
        if (GetOpponents(unit, arrays).empty())
            return Adjacency::NoOpponents;
        return AdjacentTiles(unit, arrays, board).empty() ? Adjacency::NotAdjacent : Adjacency::Adjacent;
    }
    // A found target is judged even when no opponents remain, so NoOpponents is returned only on
    // the fallback path.
    return IsAdjacent(static_cast<std::uint64_t>(target), arrays, AdjacentTiles(unit, arrays, board))
               ? Adjacency::Adjacent
               : Adjacency::NotAdjacent;
}

// The row form of OpponentAdjacency: with no priority opponent, any opponent within row reach
// counts.
Adjacency OpponentInRow(std::uint64_t unit, const UnitArrays* arrays)
{
    const std::vector<std::uint64_t> opponents = GetOpponents(unit, arrays);
    if (opponents.empty())
        return Adjacency::NoOpponents;
    const std::int64_t priority = GetPriorityOpponent(unit, arrays);
    bool inReach = false;
    if (priority >= 0)
        inReach = InRowReach(unit, static_cast<std::uint64_t>(priority), arrays);
    else
        inReach = std::any_of(opponents.begin(), opponents.end(),
                              [&](std::uint64_t other) { return InRowReach(unit, other, arrays); });
    return inReach ? Adjacency::Adjacent : Adjacency::NotAdjacent;
}

} // namespace

// True only when opponents exist and the chosen one is not next to the unit; with no opponents,
// both this and AttackCondition are false.
bool MoveToTargetCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board)
{
    return OpponentAdjacency(unit, arrays, board) == Adjacency::NotAdjacent;
}

bool AttackCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board)
{
    return OpponentAdjacency(unit, arrays, board) == Adjacency::Adjacent;
}

// The walk toward the marked enemy waits while the warrior has an opponent to
// fight where it stands (the Attack of the Strike list, or its Idle while that
// cools down): stepping away from the enemies beside it kept them following it
// from tile to tile, and nobody fought.
bool StrikeMoveCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board)
{
    return SpecialTargetAdjacency(unit, arrays, board) == Adjacency::NotAdjacent &&
           OpponentAdjacency(unit, arrays, board) != Adjacency::Adjacent;
}

bool StrikeCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board)
{
    return SpecialTargetAdjacency(unit, arrays, board) == Adjacency::Adjacent;
}

// Scans every unit of the opposing side rather than calling GetOpponents, and counts a unit only
// while its IsDead is clear.
bool OpponentAliveCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph&)
{
    const std::uint8_t side = OpponentSideOf(unit, arrays);
    for (std::uint64_t i = 0; i < arrays->Count(); ++i)
        if (i != unit && (*arrays->characterData)[i].FractionType == side && !(*arrays->aiData)[i].IsDead)
            return true;
    return false;
}

// Ignores the priority opponent: any neighbouring opposing tile is enough.
bool OpponentAdjacentCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board)
{
    return !GetOpponents(unit, arrays).empty() && !AdjacentTiles(unit, arrays, board).empty();
}

bool AlwaysCondition(std::uint64_t, UnitArrays*, BoardGraph&) { return true; }

bool RangedMoveCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph&)
{
    return OpponentInRow(unit, arrays) == Adjacency::NotAdjacent;
}

bool RangedAttackCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph&)
{
    return OpponentInRow(unit, arrays) == Adjacency::Adjacent;
}

// Moves only when there are allies and none of them is within heal distance yet.
bool HealerMoveCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board)
{
    return !GetAllies(unit, arrays).empty() && !HealCondition(unit, arrays, board);
}

// Uses the grid-step distance |dx| + |dy| with a strict bound: with Range 3, an ally two steps
// away qualifies and one three steps away does not. With no allies it returns true, which makes
// HealerMoveCondition false.
bool HealCondition(std::uint64_t unit, UnitArrays* arrays, BoardGraph&)
{
    const std::vector<std::uint64_t> allies = GetAllies(unit, arrays);
    if (allies.empty())
        return true;
    const GridData& own = (*arrays->gridData)[unit];
    const std::int32_t range = (*arrays->stats)[unit].Range;
    return std::any_of(allies.begin(), allies.end(), [&](std::uint64_t ally) {
        const GridData& theirs = (*arrays->gridData)[ally];
        return std::abs(own.XPos - theirs.XPos) + std::abs(own.YPos - theirs.YPos) < range;
    });
}

} // namespace KV
