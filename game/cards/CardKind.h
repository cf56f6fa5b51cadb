// Which card a card is. The upper-case name of a kind is also the key of every
// lookup by name (the card database, the piles).
#pragma once

#include <cstdint>

namespace Editor::Card {

enum CardKind : std::int32_t {
    INVALID = 0,
    ATTACK_UP = 1,
    DEFENSE_UP = 2,
    HEAL_UP = 3,
    SPEED_UP = 4,
    FIRE_BALL = 5,
    ROCK_WALL = 6,
    FLAME_GROUNDS = 7,
    RALLY = 8,
    HYPNOSIS = 9,
    STRIKE = 10,
    TAUNT = 11,
    SNIPE = 12,
    MARK = 13,
    ENTRAP = 14,
};

// "ATTACK_UP" for ATTACK_UP and so on; "UNKNOWN" for a value outside the table.
const char* CardKindName(CardKind kind);

} // namespace Editor::Card
