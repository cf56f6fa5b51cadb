// Cards whose effect is running.
#pragma once

#include "game/cards/BasePile.h"

namespace Editor::Card {

class StackPile : public BasePile
{
public:
    using BasePile::BasePile;
};

} // namespace Editor::Card
