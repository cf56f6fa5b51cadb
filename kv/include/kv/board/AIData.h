// A unit's decision state: the action it runs and whom that action aims at.
#pragma once

#include "kv/board/UnitTypes.h"
#include "kv/ecs/ComponentData.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct AIData final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::AIData";

    AIData() = default;
    // A new unit starts active, inside an Idle action of the given length.
    explicit AIData(float totalTimer)
        : IsActive(true), IsInAction(true), HasAttacked(false), IsDead(false), TotalTimer(totalTimer),
          ElapsedTime(0.0f), PrevAction(ToByte(ActionType::Invalid)), CurrAction(ToByte(ActionType::Idle)),
          state(ToByte(AIState::Normal)) {}

    // {"IsActive", "IsInAction", "HasAttacked", "IsDead", "TotalTimer",
    //  "ElapsedTime", "PrevAction", "CurrAction", "state"}. The targets are not
    // saved, and a read clears both: entity ids mean nothing in another world.
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    bool IsActive = false;    // only active units are run
    bool IsInAction = false;
    bool HasAttacked = false; // the running action has dealt its hit
    bool IsDead = false;
    float TotalTimer = 0.0f;  // seconds the running action lasts
    float ElapsedTime = 0.0f; // seconds into it
    std::uint8_t PrevAction = 0; // KV::ActionType
    std::uint8_t CurrAction = 0; // KV::ActionType, Invalid when none
    std::uint8_t state = 0;      // KV::AIState
    Entity Target;
    Entity SpecialTarget;
};

} // namespace KV::COMPONENT
