// A unit's numbers. Each Base field holds the value the unit was made with,
// its partner the current value that cards and combat change.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct Stats final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::Stats";

    Stats() = default;
    Stats(float health, float phyAtt, float magAtt, float defence, std::int32_t range, float variance)
        : BaseHealth(health), CurrentHealth(health), BasePhyAtt(phyAtt), PhyAtt(phyAtt), BaseMagAtt(magAtt),
          MagAtt(magAtt), BaseDefence(defence), Defence(defence), BaseRange(range), Range(range), Courage(7),
          Stamina(5), Faith(3), Weight(0), Variance(variance) {}

    // {"BaseHealth", "CurrentHealth", "BasePhyAtt", "PhyAtt", "BaseMagAtt",
    //  "MagAtt", "BaseRange", "Range", "Courage", "Stamina", "Faith",
    //  "Variance", "Weight"}: the defence pair is not saved, so a loaded unit
    // keeps the defence it had before the read (0 from the prototype).
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    float BaseHealth = 0.0f;
    float CurrentHealth = 0.0f; // the unit dies at or below 0
    float BasePhyAtt = 0.0f;
    float PhyAtt = 0.0f;
    float BaseMagAtt = 0.0f;
    float MagAtt = 0.0f;
    float BaseDefence = 0.0f;
    float Defence = 0.0f;
    std::int32_t BaseRange = 0; // tiles
    std::int32_t Range = 0;
    std::int32_t Courage = 0;
    std::int32_t Stamina = 0;
    std::int32_t Faith = 0;
    // Target priority: opponents prefer the living unit with the highest
    // positive weight.
    std::int32_t Weight = 0;
    // Relative spread of the damage roll.
    float Variance = 0.0f;
};

} // namespace KV::COMPONENT
