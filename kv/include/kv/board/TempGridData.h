// A terrain tile that disappears after its life time. Never written to or read
// from files: a saved temporary tile would outlive the effect that raised it.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <string_view>

namespace KV::COMPONENT {

struct TempGridData final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::TempGridData";

    TempGridData() = default;
    explicit TempGridData(float lifeTime) : ElapsedTime(0.0f), LifeTime(lifeTime) {}

    float ElapsedTime = 0.0f; // seconds the tile has existed
    float LifeTime = 0.0f;    // seconds after which the tile goes
};

} // namespace KV::COMPONENT
