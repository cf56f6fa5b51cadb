// Cards that have been used up.
#pragma once

#include "game/cards/BasePile.h"

namespace Editor::Card {

class DiscardPile : public BasePile
{
public:
    using BasePile::BasePile;
};

} // namespace Editor::Card
