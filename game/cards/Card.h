// A card: a plain value copied freely between the card database, the piles,
// the controller's slots and the events that carry a whole card.
#pragma once

#include "game/cards/AvailabilityPredicate.h"
#include "game/cards/CardEffect.h"
#include "game/cards/CardInfo.h"
#include "game/cards/CardKind.h"
#include "game/cards/IPlayable.h"
#include "game/cards/PlayPredicate.h"
#include "game/cards/TargetPredicate.h"

namespace Editor::Card {

class Card : public IPlayable
{
public:
    // The default card, which every lookup and draw that finds nothing returns:
    // kind INVALID, empty lists, category 0, id -1, every number 0.
    Card() = default;
    Card(CardKind kind_, PlayPredicate playPredicate_, TargetPredicate targetPredicate_,
         AvailabilityPredicate availabilityPredicate_, CardInfo info_, CardEffect effect_);

    Card(const Card&) = default;
    Card& operator=(const Card&) = default;
    Card(Card&&) = default;
    Card& operator=(Card&&) = default;
    ~Card() override = default;

    // Equal requirement lists, info and effect strength. Kind, targets and the
    // timer take no part, so a card in play still equals its database copy.
    bool operator==(const Card& other) const;

    CardKind kind = INVALID;
    PlayPredicate playPredicate;
    TargetPredicate targetPredicate;
    AvailabilityPredicate availabilityPredicate;
    CardInfo info;
    CardEffect effect;
};

} // namespace Editor::Card
