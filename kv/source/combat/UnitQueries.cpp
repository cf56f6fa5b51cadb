/*
 * Answers side questions over the parallel unit arrays: which living units oppose or accompany a
 * unit, and which opponent weighs most. Units are named by their index into these arrays.
 */
#include "kv/combat/UnitQueries.h"

namespace KV {

namespace {

// Any side other than Player maps to Player, so only the Player side yields Enemy.
std::uint8_t OpponentSide(std::uint8_t side)
{
    return side == ToByte(FractionType::Player) ? ToByte(FractionType::Enemy) : ToByte(FractionType::Player);
}

} // namespace

std::vector<std::uint64_t> GetOpponents(std::uint64_t unit, const UnitArrays* arrays)
{
    std::vector<std::uint64_t> opponents;
    const std::uint8_t side = OpponentSide((*arrays->characterData)[unit].FractionType);
    for (std::uint64_t i = 0; i < arrays->Count(); ++i)
        if ((*arrays->characterData)[i].FractionType == side && !(*arrays->aiData)[i].IsDead)
            opponents.push_back(i);
    return opponents;
}

std::vector<std::uint64_t> GetAllies(std::uint64_t unit, const UnitArrays* arrays)
{
    std::vector<std::uint64_t> allies;
    const std::uint8_t side = (*arrays->characterData)[unit].FractionType;
    for (std::uint64_t i = 0; i < arrays->Count(); ++i)
        if (i != unit && (*arrays->characterData)[i].FractionType == side && !(*arrays->aiData)[i].IsDead)
            allies.push_back(i);
    return allies;
}

// Keeps the first opponent with the largest Weight, because only a strictly greater weight
// replaces it: weights 3, 5, 5 pick the first 5. Opponents with weight zero or below are never
// chosen, and -1 comes back when none qualifies.
std::int64_t GetPriorityOpponent(std::uint64_t unit, const UnitArrays* arrays)
{
    std::int64_t best = -1;
    std::int32_t bestWeight = 0;
    for (const std::uint64_t opponent : GetOpponents(unit, arrays)) {
        const std::int32_t weight = (*arrays->stats)[opponent].Weight;
        if (weight > bestWeight) {
            bestWeight = weight;
            best = static_cast<std::int64_t>(opponent);
        }
    }
    return best;
}

} // namespace KV
