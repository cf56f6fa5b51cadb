// Asks the board to hand a card's special action to the unit that performs it
// (see BoardSystem::OnActivateSpecialAction for the kinds).
#pragma once

#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

struct ActivateSpecialAction : Event {
    ActivateSpecialAction(std::uint8_t kind_, std::uint64_t argument_) : kind(kind_), argument(argument_) {}
    std::uint8_t kind;
    // Kinds 2 and 3: the entity id (Entity::Value) of the chosen target.
    std::uint64_t argument;
};

} // namespace KV::EVENT
