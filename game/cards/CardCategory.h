// The group a card's effect belongs to, one bit per group; playing a card
// dispatches on it first.
#pragma once

#include <cstdint>

namespace Editor::Card {

enum CardCategory : std::int32_t {
    BUFF = 1,
    CONTROL = 2,
    MANIPULATION = 4,
    WARRIOR_SKILL = 8,
    RANGER_SKILL = 16,
};

} // namespace Editor::Card
