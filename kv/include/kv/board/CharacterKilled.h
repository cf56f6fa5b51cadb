// Published when damage kills an enemy unit.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

#include <cstdint>

namespace KV::EVENT {

struct CharacterKilled : Event {
    CharacterKilled(Entity entity_, std::uint8_t fraction, std::uint8_t classType)
        : entity(entity_), FractionType(fraction), ClassType(classType) {}

    Entity entity;
    std::uint8_t FractionType; // KV::FractionType
    std::uint8_t ClassType;    // KV::ClassType
};

} // namespace KV::EVENT
