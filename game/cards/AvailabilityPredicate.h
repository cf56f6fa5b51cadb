// When a card may be offered at all. Carried, copied and compared; nothing
// evaluates it.
#pragma once

#include "game/cards/IPredicate.h"

#include <cstdint>
#include <ostream>

namespace Editor::Card {

enum AvailabilityRequirement : std::uint8_t {
    AREQ_MIN_1_ENEMY = 0,
    AREQ_MIN_2_ENEMY = 1,
    AREQ_MIN_1_FAITH = 2,
    AREQ_MIN_2_FAITH = 4,
    AREQ_ALL_FULL_HEALTH = 8,
};

// The name of 0, 1, 2, 4 and 8; the plain number of any other value.
std::ostream& operator<<(std::ostream& out, AvailabilityRequirement requirement);

class AvailabilityPredicate : public IPredicate<AvailabilityRequirement>
{
public:
    using IPredicate::IPredicate;

    // Every entry on standard output, one a line.
    void Print() const;
};

} // namespace Editor::Card
