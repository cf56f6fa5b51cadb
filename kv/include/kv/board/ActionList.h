// A unit's ten actions in priority order, each with its target filter and
// cooldown.
#pragma once

#include "kv/board/UnitTypes.h"
#include "kv/ecs/ComponentData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct ActionListEntry {
    // The empty slot.
    ActionListEntry() = default;
    ActionListEntry(std::uint8_t action_, std::uint8_t filter_, bool active_, bool delayed_, float timer_)
        : action(action_), filter(filter_), active(active_), delayed(delayed_), timer(timer_) {}

    friend bool operator==(const ActionListEntry&, const ActionListEntry&) = default;

    std::uint8_t action = ToByte(ActionType::Invalid);   // KV::ActionType
    std::uint8_t filter = ToByte(TargetFilter::Invalid); // KV::TargetFilter
    bool active = false;  // only active entries can be chosen
    bool delayed = false; // on cooldown
    float timer = 0.0f;   // seconds of cooldown left
};

struct ActionList final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::ActionList";
    static constexpr std::size_t kSize = 10;

    // Ten empty slots.
    ActionList() = default;
    // The entries copied; every entry that holds an action starts its timer at
    // initialTimer (its flags stay as given).
    ActionList(const std::array<ActionListEntry, kSize>& entries, float initialTimer);

    // {"Actions": [ten {"action", "filter", "active", "delayed", "timer"}]}.
    // A read fills the entries from the front and leaves those beyond the
    // array as they were; an array of more than ten reads its first ten.
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    std::array<ActionListEntry, kSize> Actions{};
};

} // namespace KV::COMPONENT
