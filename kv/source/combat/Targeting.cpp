/*
 * Picks targets and lines for unit actions on the tile board. A table maps filter bytes to
 * policies: 0 is random, 1 to 12 take the highest or lowest of six stats in turn, 13 takes the
 * nearest and 14 the farthest by tile distance. ChooseTarget consults that table only after
 * handling zero or one candidate. Other helpers find living units on given tiles or next to a
 * unit, roll damage, measure how far straight lines from an anchor stay open, and turn a position
 * delta into a facing.
 */
#include "kv/combat/Targeting.h"

#include "kv/core/Random.h"
#include "kv/core/SeedSource.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace KV {

namespace {

// One engine serves every random pick, seeded from NextSeed on first use and restarted by
// ReseedTargetRandom.
std::mt19937& TargetRandom()
{
    static std::mt19937 engine(NextSeed());
    return engine;
}

// Manhattan distance: from (1, 2) to (4, 0) it is 3 + 2 = 5.
std::int32_t TileDistance(std::uint64_t a, std::uint64_t b, const UnitArrays* arrays)
{
    const COMPONENT::GridData& ga = (*arrays->gridData)[a];
    const COMPONENT::GridData& gb = (*arrays->gridData)[b];
    return std::abs(ga.XPos - gb.XPos) + std::abs(ga.YPos - gb.YPos);
}

// A policy comparing one value of each candidate: the first candidate stays
// until another is strictly better, so ties go to the earlier one.
template <typename Key, typename Better>
TargetPolicy Compare(Key key, Better better)
{
    return [key, better](std::uint64_t unit, const std::vector<std::uint64_t>& candidates, const UnitArrays* arrays) {
        // Needs a non-empty list; ChooseTarget only calls a policy when there are two or more
        // candidates.
        std::uint64_t best = candidates.front();
        auto bestValue = key(unit, best, arrays);
        for (std::size_t i = 1; i < candidates.size(); ++i) {
            const auto value = key(unit, candidates[i], arrays);
            if (better(value, bestValue)) {
                bestValue = value;
                best = candidates[i];
            }
        }
        return best;
    };
}

template <typename Key>
std::pair<TargetPolicy, TargetPolicy> HighLow(Key key)
{
    // The first policy keeps the highest value, the second the lowest.
    return {Compare(key, std::greater<>{}), Compare(key, std::less<>{})};
}

std::map<std::uint8_t, TargetPolicy> BuildPolicies()
{
    std::map<std::uint8_t, TargetPolicy> table;
    // Filter 0 picks uniformly among the candidates.
    table[0] = [](std::uint64_t, const std::vector<std::uint64_t>& candidates, const UnitArrays*) {
        std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
        return candidates[pick(TargetRandom())];
    };
    const auto stat = [](auto member) {
        // Reads one Stats member of the candidate and ignores the acting unit.
        return [member](std::uint64_t, std::uint64_t c, const UnitArrays* arrays) { return (*arrays->stats)[c].*member; };
    };
    std::uint8_t filter = 1;
    const auto add = [&](auto pair) {
        // Example: CurrentHealth fills slot 1 (highest) and slot 2 (lowest), PhyAtt fills 3 and 4,
        // and so on through Faith at 11 and 12.
        table[filter++] = pair.first;
        table[filter++] = pair.second;
    };
    add(HighLow(stat(&COMPONENT::Stats::CurrentHealth)));
    add(HighLow(stat(&COMPONENT::Stats::PhyAtt)));
    add(HighLow(stat(&COMPONENT::Stats::MagAtt)));
    add(HighLow(stat(&COMPONENT::Stats::Courage)));
    add(HighLow(stat(&COMPONENT::Stats::Stamina)));
    add(HighLow(stat(&COMPONENT::Stats::Faith)));
    const auto distance = [](std::uint64_t unit, std::uint64_t c, const UnitArrays* arrays) {
        return TileDistance(unit, c, arrays);
    };
    // 13 picks the nearest candidate and 14 the farthest, with ties going to the earlier
    // candidate.
    table[13] = Compare(distance, std::less<>{});
    table[14] = Compare(distance, std::greater<>{});
    return table;
}

} // namespace

const std::map<std::uint8_t, TargetPolicy>& TargetPolicyTable()
{
    // Built once, on the first call.
    static const std::map<std::uint8_t, TargetPolicy> table = BuildPolicies();
    return table;
}

void ReseedTargetRandom()
{
    TargetRandom().seed(NextSeed());
}

std::uint8_t OpponentFraction(std::uint8_t fraction)
{
    // Every fraction other than Player, not only Enemy, is opposed by Player.
    return fraction == ToByte(FractionType::Player) ? ToByte(FractionType::Enemy) : ToByte(FractionType::Player);
}

std::vector<std::uint64_t> UnitsOnTiles(const std::vector<std::pair<std::int32_t, std::int32_t>>& tiles,
                                        const UnitArrays* arrays)
{
    // A dying unit frees its tile at once but keeps its GridData until its
    // Death ends, so a living unit may already stand where the body lies: the
    // body is skipped, whatever the order of the two in the unit query.
    std::vector<std::uint64_t> units;
    // Each tile yields at most one unit, the first living one found, so the result follows the
    // order of the tiles.
    for (const auto& [x, y] : tiles) {
        for (std::uint64_t i = 0; i < arrays->Count(); ++i) {
            const COMPONENT::GridData& grid = (*arrays->gridData)[i];
            if (grid.XPos == x && grid.YPos == y && !(*arrays->aiData)[i].IsDead) {
                units.push_back(i);
                break;
            }
        }
    }
    return units;
}

std::vector<std::uint64_t> AdjacentOpponents(std::uint64_t unit, const UnitArrays* arrays, const BoardGraph& board)
{
    const COMPONENT::GridData& grid = (*arrays->gridData)[unit];
    const std::uint8_t opponents = OpponentFraction((*arrays->characterData)[unit].FractionType);
    return UnitsOnTiles(board.GetNeighboursOfFraction(opponents, grid.XPos, grid.YPos), arrays);
}

std::int64_t ChooseTarget(const std::vector<std::uint64_t>& candidates, std::uint8_t filter, std::uint64_t unit,
                          const UnitArrays* arrays)
{
    // A single candidate is returned for any filter, without consulting the table.
    if (candidates.size() == 1)
        return static_cast<std::int64_t>(candidates.front());
    if (candidates.empty())
        return -1;
    const auto& table = TargetPolicyTable();
    const auto policy = table.find(filter);
    if (policy == table.end()) // "Invalid Filter" and anything beyond it
        return static_cast<std::int64_t>(candidates.front());
    return static_cast<std::int64_t>(policy->second(unit, candidates, arrays));
}

float RollDamage(float attack, float defence, float variance)
{
    // Example: attack 10, variance 0.2 and defence 5 give s = 2 and a spread of 5, so v ranges
    // from 8 to 12; a v of 10 yields 100 / 15, about 6.67.
    const float s = attack * variance;
    const int r = static_cast<int>(s);
    const int spread = 2 * r + 1;
    // A negative attack or variance gives a spread of 0 or less: no draw then.
    const int m = spread > 0 ? Rand() % spread : 0;
    const float v = static_cast<float>(m) + (attack - s);
    // When v + defence is not positive, v itself is returned, floored at 0, so the division below
    // never runs with a zero or negative denominator.
    if (v + defence <= 0.0f)
        return std::max(v, 0.0f);
    return v * v / (v + defence);
}

std::vector<LineEnd> StraightLineReach(std::int32_t reach, std::uint64_t unit, std::uint64_t anchor,
                                       const UnitArrays* arrays, const BoardGraph& board)
{
    // Lines start at the anchor's tile, but which fraction blocks them is taken from unit.
    const COMPONENT::GridData& grid = (*arrays->gridData)[anchor];
    const std::int32_t x = grid.XPos;
    const std::int32_t y = grid.YPos;
    const std::int32_t w = board.GetWidth();
    const std::int32_t h = board.GetHeight();
    const std::uint8_t opponents = OpponentFraction((*arrays->characterData)[unit].FractionType);

    struct Line {
        std::int32_t dx, dy, room;
        std::uint8_t direction;
    };
    // room counts the tiles up to the board edge: at y = 2 on a board of height 8, Up has room 5.
    const Line lines[] = {
        {0, 1, h - 1 - y, ToByte(Direction::Up)},
        {0, -1, y, ToByte(Direction::Down)},
        {1, 0, w - 1 - x, ToByte(Direction::Right)},
        {-1, 0, x, ToByte(Direction::Left)},
    };
    std::vector<LineEnd> ends;
    for (const Line& line : lines) {
        const std::int32_t limit = std::max(0, std::min(reach, line.room));
        std::int32_t length = 0;
        for (std::int32_t i = 1; i <= limit; ++i) {
            const BoardNode* node = board.FindTile(x + line.dx * i, y + line.dy * i);
            if (node == nullptr)
                break;
            // A tile stops the line only if it is unpassable for pathfinding and also holds an
            // opponent or unpassable terrain; a tile that is unpassable for any other reason does
            // not stop it.
            const bool stops = node->PathfindingType == ToByte(PathfindingType::Unpassable) &&
                               (node->FractionType == opponents ||
                                node->TerrainType == ToByte(TerrainType::Unpassable) ||
                                node->TerrainType == ToByte(TerrainType::TempUnpassable));
            if (stops)
                break;
            // length keeps the last open tile, so the end is the farthest tile reached before a
            // stop.
            length = i;
        }
        // Directions with no open tile give no end; each end records the direction it lies in.
        if (length > 0)
            ends.push_back({x + line.dx * length, y + line.dy * length, line.direction});
    }
    return ends;
}

std::uint8_t DirectionOfDelta(std::int32_t d)
{
    if (d == 0)
        return ToByte(Direction::None);
    // A positive y delta is Up, matching the Up line's dy of +1.
    return d > 0 ? ToByte(Direction::Up) : ToByte(Direction::Down);
}

std::uint8_t FacingToward(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY)
{
    const std::int32_t dx = toX - fromX;
    // x decides first, so a diagonal delta such as (2, 5) faces Right.
    if (dx > 0)
        return ToByte(Direction::Right);
    if (dx < 0)
        return ToByte(Direction::Left);
    return DirectionOfDelta(toY - fromY);
}

} // namespace KV
