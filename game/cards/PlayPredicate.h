// What must be on the board for a card to be played at all; each entry is a
// test of the whole board, made when the card is released.
#pragma once

#include "game/cards/IPredicate.h"

#include <cstdint>
#include <ostream>

namespace Editor::Card {

enum PlayRequirement : std::uint8_t {
    PREQ_ALLY_TARGET_TO_PLAY = 0,
    PREQ_ENEMY_TARGET_TO_PLAY = 1,
    PREQ_TARGET_TO_PLAY = 2,
    PREQ_EMPTY_TILE_TO_PLAY = 4,
};

// The name of 0, 1 and 2; the plain number of any other value (4 prints "4").
std::ostream& operator<<(std::ostream& out, PlayRequirement requirement);

class PlayPredicate : public IPredicate<PlayRequirement>
{
public:
    using IPredicate::IPredicate;

    // Every entry on standard output, one a line.
    void Print() const;
};

} // namespace Editor::Card
