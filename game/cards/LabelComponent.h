// The label of a card entity, such as "Attack Up Card": a text of at most 31
// characters. Not saved in scenes.
#pragma once

#include "kv/core/BoundedCopy.h"
#include "kv/ecs/ComponentData.h"

#include <cstddef>
#include <string_view>

namespace Engine::CARD_COMPONENT {

struct LabelComponent : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct Engine::CARD_COMPONENT::LabelComponent";
    static constexpr std::size_t kLabelSize = 32;

    LabelComponent() = default;
    // Longer labels are cut to 31 characters.
    explicit LabelComponent(std::string_view text) { KV::CopyBounded(label, text); }

    char label[kLabelSize] = {};
};

} // namespace Engine::CARD_COMPONENT
