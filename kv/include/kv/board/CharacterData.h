// Who a unit is: its side, its class and the way it faces.
#pragma once

#include "kv/board/UnitTypes.h"
#include "kv/ecs/ComponentData.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct CharacterData final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::CharacterData";

    CharacterData() = default;
    // An enemy of the class, facing left.
    explicit CharacterData(std::uint8_t classType)
        : FractionType(ToByte(KV::FractionType::Enemy)), ClassType(classType),
          Direction(ToByte(KV::Direction::Left)) {}

    // {"FractionType", "ClassType", "Direction"}
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    std::uint8_t FractionType = 0; // KV::FractionType
    std::uint8_t ClassType = 0;    // KV::ClassType
    std::uint8_t Direction = 0;    // KV::Direction
};

} // namespace KV::COMPONENT
