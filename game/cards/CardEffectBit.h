// The effect of a card, one bit per effect, chosen within the card's category.
// 4096 belongs to no card; the Mark card carries EFFECT_SNIPE like the Snipe card.
#pragma once

#include <cstdint>

namespace Editor::Card {

enum CardEffectBit : std::int32_t {
    EFFECT_ATTACK_UP = 1,
    EFFECT_DEFENSE_UP = 2,
    EFFECT_HEAL = 4,
    EFFECT_SPEED_UP = 8,
    EFFECT_ROCK_WALL = 16,
    EFFECT_FLAME_GROUNDS = 32,
    EFFECT_FIRE_BALL = 64,
    EFFECT_RALLY = 128,
    EFFECT_HYPNOSIS = 256,
    EFFECT_STRIKE = 512,
    EFFECT_TAUNT = 1024,
    EFFECT_SNIPE = 2048,
    EFFECT_ENTRAP = 8192,
};

} // namespace Editor::Card
