// The terrain of a terrain tile entity.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct TerrainData final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::TerrainData";

    TerrainData() = default;
    explicit TerrainData(std::uint8_t terrainType) : TerrainType(terrainType), TerrainWeight(1) {}

    // {"TerrainType", "TerrainWeight"}
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    std::uint8_t TerrainType = 0; // KV::TerrainType
    // Cost factor of the tile for the path search (the editor offers 1 to 255).
    std::int32_t TerrainWeight = 0;
};

} // namespace KV::COMPONENT
