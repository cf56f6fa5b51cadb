// Which cutscene script a scene plays, and whether the cutscene runner has
// loaded it already. Scene files hold it with hasGameStarted false; the runner
// sets it when the script starts.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct CutsceneData final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::CutsceneData";
    // A level that names no script: the runner plays nothing for it.
    static constexpr std::int32_t NoLevel = -1;

    CutsceneData() = default;
    CutsceneData(bool started, std::int32_t level_) : hasGameStarted(started), level(level_) {}

    // {"hasGameStarted": bool, "level": int}. A missing or mistyped member is
    // reported on one line and keeps its default (not started, no level).
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    bool hasGameStarted = false;
    std::int32_t level = NoLevel;
};

} // namespace KV::COMPONENT
