// Marks the invisible prototype entity of a card in the card database.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace Engine::CARD_COMPONENT {

struct BaseCardComponent : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct Engine::CARD_COMPONENT::BaseCardComponent";
};

} // namespace Engine::CARD_COMPONENT
