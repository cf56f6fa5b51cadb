/*
 * Turns a card kind into its upper-case name by using the kind's value as an index into a fixed
 * table, so the table's order must follow the enumeration's values.
 */
#include "game/cards/CardKind.h"

#include <array>

namespace Editor::Card {

namespace {

constexpr std::array<const char*, 15> kKindNames = {
    "INVALID",  "ATTACK_UP", "DEFENSE_UP", "HEAL_UP", "SPEED_UP", "FIRE_BALL", "ROCK_WALL", "FLAME_GROUNDS",
    "RALLY",    "HYPNOSIS",  "STRIKE",     "TAUNT",   "SNIPE",    "MARK",      "ENTRAP",
};

} // namespace

const char* CardKindName(CardKind kind)
{
    const auto index = static_cast<std::int64_t>(kind);
    // Negative values and values of 15 or more fall outside the table and get "UNKNOWN" instead of
    // an out-of-range read.
    if (index < 0 || index >= static_cast<std::int64_t>(kKindNames.size()))
        return "UNKNOWN";
    return kKindNames[static_cast<std::size_t>(index)];
}

} // namespace Editor::Card
