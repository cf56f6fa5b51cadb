// One card entity known to the card database: a prototype or a visible card
// cloned from one, with the id of the card it shows.
#pragma once

#include "kv/ecs/Entity.h"

#include <cstdint>

namespace Engine::CardManager {

struct CardEntityEntry {
    std::int32_t id = -1;
    // The card's constant label text, such as "Attack Up Card".
    const char* label = "";
    KV::Entity entity{};
};

} // namespace Engine::CardManager
