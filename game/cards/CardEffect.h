// The effect data of a card and the timer the card controller runs while the
// card is in play (all four timer fields are zero otherwise).
#pragma once

#include "game/cards/CardEffectBit.h"

#include <cstdint>

namespace Editor::Card {

struct CardEffect
{
    CardEffect() = default;
    // Duration before amount before multiplier.
    CardEffect(CardEffectBit effectBit_, float durationMs_, std::int32_t amount_, float multiplier_)
        : effectBit(effectBit_)
        , multiplier(multiplier_)
        , amount(amount_)
        , durationMs(durationMs_)
    {
    }

    CardEffectBit effectBit = static_cast<CardEffectBit>(0);
    // Performance-counter readings taken while the card is in play.
    std::int64_t startTick = 0;
    std::int64_t currentTick = 0;
    std::int64_t tickFrequency = 0;
    double elapsedMs = 0.0;
    // Strength factor and flat strength; their meaning depends on the effect.
    float multiplier = 0.0f;
    std::int32_t amount = 0;
    // How long the card stays in play after it was played.
    float durationMs = 0.0f;
};

} // namespace Editor::Card
