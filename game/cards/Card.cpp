/*
 * Builds a card by moving in its predicates and info, and compares two cards field by field.
 */
#include "game/cards/Card.h"

#include <utility>

namespace Editor::Card {

Card::Card(CardKind kind_, PlayPredicate playPredicate_, TargetPredicate targetPredicate_,
           AvailabilityPredicate availabilityPredicate_, CardInfo info_, CardEffect effect_)
    : kind(kind_)
    , playPredicate(std::move(playPredicate_))
    , targetPredicate(std::move(targetPredicate_))
    , availabilityPredicate(std::move(availabilityPredicate_))
    , info(std::move(info_))
    , effect(effect_)
{
}

bool Card::operator==(const Card& other) const
{
    // Requirement lists compare element by element in order, so the same requirements listed in
    // another order make two cards unequal. BasePile::Remove finds its card through this equality.
    return playPredicate.requirements == other.playPredicate.requirements &&
           targetPredicate.requirements == other.targetPredicate.requirements &&
           availabilityPredicate.requirements == other.availabilityPredicate.requirements &&
           info.category == other.info.category && info.level == other.info.level && info.cost == other.info.cost &&
           info.name == other.info.name && info.description == other.info.description &&
           info.copyLimit == other.info.copyLimit && info.id == other.info.id &&
           effect.effectBit == other.effect.effectBit && effect.multiplier == other.effect.multiplier &&
           effect.amount == other.effect.amount && effect.durationMs == other.effect.durationMs;
}

} // namespace Editor::Card
