// The level-select map between the main menu and the levels. Keeps the chapter
// progress (1 to 4) for the program's whole run; winning a level advances it.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <vector>

class OverworldSystem : public KV::ComponentSystem {
public:
    static constexpr std::int32_t kLastChapter = 4;

    ~OverworldSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    // One chapter on, to at most 4; the map is rebuilt on the next entry.
    void AdvanceProgress();
    // Stored unchecked.
    void SetProgress(std::int32_t progress) { chapterProgress = progress; }
    std::int32_t GetProgress() const { return chapterProgress; }

private:
    std::vector<KV::Entity> nodeEntities;
    std::vector<KV::Entity> mapImageEntities;
    std::int32_t chapterProgress = 1;
    bool rebuildMap = false;
};
