// Turns a board tile into a spawner: in wave `Wave`, once the spawning period
// has run `SpawnDelay` seconds, the tile brings forth an enemy of `ClassType`
// (0 warrior, 1 healer, 2 crossbow man, 3 cavalry, 4 boss). Saved in scenes as
// {"Class Type", "Wave", "Spawn Delay"}.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstdint>
#include <string_view>

struct SpawnerComponent final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct SpawnerComponent";

    SpawnerComponent() = default;
    SpawnerComponent(std::uint8_t classType, std::int32_t wave, float delay)
        : ClassType(classType), Wave(wave), SpawnDelay(delay) {}

    void Serialize(KV::PrettyWriter& writer) const override;
    // A member that is missing, of another kind or (the delay) not a finite
    // float keeps its previous value (the prototype's, in a scene); all of them
    // are reported on one line. "Class Type" keeps its low 8 bits.
    void Deserialize(const KV::JsonValue& value) override;

    std::uint8_t ClassType = 0;
    std::int32_t Wave = 0;   // fires only while this wave is current; never below 1
    float SpawnDelay = 0.0f; // seconds into the spawning period; never at 6 or more
};
