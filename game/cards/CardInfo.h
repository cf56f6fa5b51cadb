// The descriptive data of a card: what the player reads and pays.
#pragma once

#include "game/cards/CardCategory.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Editor::Card {

struct CardInfo
{
    CardInfo() = default;
    CardInfo(CardCategory category_, std::int32_t level_, std::int32_t cost_, std::string name_,
             std::string description_, std::int32_t copyLimit_, std::int32_t id_)
        : category(category_)
        , level(level_)
        , cost(cost_)
        , name(std::move(name_))
        , description(std::move(description_))
        , copyLimit(copyLimit_)
        , id(id_)
    {
    }

    // 0 in the default card, which is how "no card" is recognised.
    CardCategory category = static_cast<CardCategory>(0);
    std::int32_t level = 0;
    // Energy paid when the card is played.
    std::int32_t cost = 0;
    std::string name;
    // Holds line breaks.
    std::string description;
    // Most equal copies a random deck fill puts into one pile; 0: no limit.
    std::int32_t copyLimit = 0;
    // Database id; -1 in the default card.
    std::int32_t id = -1;
};

} // namespace Editor::Card
