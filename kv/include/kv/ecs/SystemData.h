// A display name and an enabled flag for an entity: the editor shows entities by
// this name, and the card database names every card entity after its card.
#pragma once

#include <string_view>

#include "kv/ecs/ComponentData.h"

namespace Engine {

struct SystemData : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct Engine::SystemData";
    static constexpr std::size_t kNameSize = 256;

    SystemData() = default;
    // Names longer than 255 characters are cut to fit.
    explicit SystemData(std::string_view text, bool isEnabled = true);

    void SetName(std::string_view text);

    // {"enabled": flag, "name": text}
    void Serialize(KV::PrettyWriter& writer) const override;
    // A member that is missing or of the wrong type keeps its value (one line on
    // standard output).
    void Deserialize(const KV::JsonValue& value) override;

    bool enabled = true;
    char name[kNameSize] = {};
};

} // namespace Engine
