// The pile the player draws from, with the three ways of filling it and its
// shuffle.
#pragma once

#include "game/cards/BasePile.h"

namespace Editor::Card {

class DeckPile : public BasePile
{
public:
    using BasePile::BasePile;

    // Appends count copies of the database's first card of that kind.
    void AddCopiesOfKind(Engine::CardManager::CardManager& database, CardKind kind, std::int32_t count);
    // Two rounds of Rock Wall, Flame Grounds, Hypnosis, Strike, Snipe, Fire
    // Ball and Heal Up: fourteen cards.
    void AddStarterDeck(Engine::CardManager::CardManager& database);
    // A uniformly random order, from a Mersenne Twister seeded once from the
    // seed source in force.
    void Shuffle();
    // Draws random database cards until the pile holds fillSize, keeping at
    // most copyLimit equal copies of each. Stops early once every database card
    // has reached its limit, which no further draw can change.
    void FillRandom(Engine::CardManager::CardManager& database);
};

} // namespace Editor::Card
