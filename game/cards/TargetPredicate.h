// What a card may be aimed at, tested together with its play requirements.
#pragma once

#include "game/cards/IPredicate.h"

#include <cstdint>
#include <ostream>

namespace Editor::Card {

enum TargetRequirement : std::uint8_t {
    TREQ_ALLY_TARGET = 0,
    TREQ_ENEMY_TARGET = 1,
    TREQ_SELF_TARGET = 2,
    TREQ_UNDAMAGED_TARGET = 4,
    TREQ_EMPTY_TILE_TARGET = 8,
    TREQ_WARRIOR_TARGET = 16,
    TREQ_RANGER_TARGET = 32,
};

// The name of 0, 1, 2 and 4; the plain number of any other value.
std::ostream& operator<<(std::ostream& out, TargetRequirement requirement);

class TargetPredicate : public IPredicate<TargetRequirement>
{
public:
    using IPredicate::IPredicate;
    // Both entries, in the order given.
    TargetPredicate(TargetRequirement first, TargetRequirement second)
        : IPredicate(first)
    {
        requirements.push_back(second);
    }

    // Every entry on standard output, one a line.
    void Print() const;
};

} // namespace Editor::Card
