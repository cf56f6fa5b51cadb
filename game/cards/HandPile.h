// The cards the player holds (at most five in the game).
#pragma once

#include "game/cards/BasePile.h"

namespace Editor::Card {

class HandPile : public BasePile
{
public:
    using BasePile::BasePile;
};

} // namespace Editor::Card
