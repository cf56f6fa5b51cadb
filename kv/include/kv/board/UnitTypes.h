// The enumerations of the unit and tile records. Records store them in 8-bit
// unsigned fields and keep whatever value they read, so a stored value may lie
// outside an enumeration; the name tables give the editor's text for each value
// in range.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace KV {

// Side of a unit, or of nobody on a free tile.
enum class FractionType : std::uint8_t { Player = 0, Enemy = 1, NoFraction = 2 };
inline constexpr std::array<std::string_view, 3> FractionTypeNames{"Player", "Enemy", "No Fraction Tile"};

enum class ClassType : std::uint8_t { Warrior = 0, Healer = 1, CrossbowMan = 2, Cavalry = 3, Impaler = 4 };
inline constexpr std::array<std::string_view, 5> ClassTypeNames{"Warrior", "Healer", "Crossbow Man", "Cavalry",
                                                                "Impaler"};

// Facing. None is a valid stored value: a unit that faces no way.
enum class Direction : std::uint8_t { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };
inline constexpr std::array<std::string_view, 4> DirectionNames{"Up", "Down", "Left", "Right"};

// Terrain of a tile. 6 lies outside the named range: terrain creation uses it
// for kinds it does not know.
enum class TerrainType : std::uint8_t {
    Unpassable = 0,
    Empty = 1,
    Damaging = 2,
    DamagingAllies = 3,
    Slow = 4,
    TempUnpassable = 5,
};
inline constexpr std::array<std::string_view, 6> TerrainTypeNames{"Unpassable", "Empty",          "Damaging",
                                                                  "Damaging Alies", "Slow", "Temp Unpassable"};

enum class AIState : std::uint8_t { Normal = 0, Stun = 1, Dead = 2 };
inline constexpr std::array<std::string_view, 3> AIStateNames{"Normal", "Stun", "Dead"};

// Action codes; Invalid marks an empty slot or no action.
enum class ActionType : std::uint8_t {
    MoveToTarget = 0,
    Attack = 1,
    Idle = 2,
    Death = 3,
    Hurt = 4,
    MoveAway = 5,
    Charge = 6,
    ChargeAttack = 7,
    Heal = 8,
    Stun = 9,
    Rally = 10,
    Taunt = 11,
    Strike = 12,
    StrikeMove = 13,
    Mark = 14,
    NetTrap = 15,
    Snipe = 16,
    Summon = 17,
    SpecialSummon = 18,
    TripleStab = 19,
    FloorSpike = 20,
    RainOfSpears = 21,
    BattleStart = 22,
    SpecialJump = 23,
    Invalid = 24,
};
inline constexpr std::array<std::string_view, 25> ActionTypeNames{
    "Move To Target", "Attack",        "Idle",        "Death",          "Hurt",
    "Move away",      "Charge",        "Charge Attack", "Heal",         "Stun",
    "Rally",          "Taunt",         "Strike",      "Strike move",    "Mark",
    "Net Trap",       "Snipe",         "Summon",      "SpecialSummon",  "Triple Stab",
    "Floor Spike",    "Rain Of Spears", "Battle Start", "Special jump", "Invalid action"};

// How an action picks among candidate targets; Invalid takes the first.
enum class TargetFilter : std::uint8_t {
    Random = 0,
    HighestHP = 1,
    LowestHP = 2,
    HighestPhysicalAttack = 3,
    LowestPhysicalAttack = 4,
    HighestMagicalAttack = 5,
    LowestMagicalAttack = 6,
    HighestCourage = 7,
    LowestCourage = 8,
    HighestStamina = 9,
    LowestStamina = 10,
    HighestFaith = 11,
    LowestFaith = 12,
    Closest = 13,
    Furthest = 14,
    Invalid = 15,
};
inline constexpr std::array<std::string_view, 16> TargetFilterNames{
    "Random",          "Highest HP",       "Lowest HP",           "Highest Physical Attack",
    "Lowest Physical Attack", "Highest Magical Attack", "Lowest Magical Attack", "Highest Courage",
    "Lowest Courage",  "Highest Stamina",  "Lowest Stamina",      "Highest Faith",
    "Lowest Faith",    "Closest",          "Furthest",            "Invalid Filter"};

// Tile records: whether the path search may enter a tile, and its special role.
enum class PathfindingType : std::uint8_t { Passable = 0, Unpassable = 1 };
inline constexpr std::array<std::string_view, 2> PathfindingTypeNames{"Passible Tile", "Unpassable Tile"};

enum class SpecialType : std::uint8_t { Spawn = 0, None = 1 };
inline constexpr std::array<std::string_view, 2> SpecialTypeNames{"Spawn", "No Special Tile"};

// The stored byte of an enumerator.
template <class E>
constexpr std::uint8_t ToByte(E value) {
    return static_cast<std::uint8_t>(value);
}

} // namespace KV
