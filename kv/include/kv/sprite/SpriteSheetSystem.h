// Plays sprite-sheet animations. Once per fixed step it advances the current
// clip of every playing SpriteSheetAnimation by the step's game time, at most
// one frame per step, and hands the showing frame's rectangle to the entity's
// Renderer as "src". It also keeps the clip library in step with the
// components: one added without a sheet gets an empty sheet, and the sheet of
// one that goes away (with its entity, alone, or in a world clear) is removed.
//
// Sheets that a prefab record holds are never removed: every instance of the
// prefab, now and later, names that sheet. Entities carrying Disabled keep
// their sheets through a clear.
//
// Update group 3, priority 0: after the drawing systems have refreshed their
// Renderers in the same step.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/EntityEvents.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace KV {

class SpriteSheetSystem : public ComponentSystem {
public:
    SpriteSheetSystem();
    ~SpriteSheetSystem() override;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void OnEntityRemoveEvent(EVENT::EntityRemoveEvent* event);
    void OnEntityClearEvent(EVENT::EntityClearEvent* event);
    void OnComponentCreateEvent(EVENT::ComponentCreateEvent* event);
    void OnComponentRemoveEvent(EVENT::ComponentRemoveEvent* event);

private:
    // Removes the sheet unless it is 0 or held by a prefab record.
    void ReleaseSheet(std::uint64_t id);
    bool IsPrefabSheet(std::uint64_t id);

    static constexpr std::size_t AnimatedQuery = 0;
    static constexpr std::size_t AllQuery = 1;

    // Sheet ids found in the prefab records, gathered again whenever the number
    // of records has changed (records are only ever added).
    std::unordered_set<std::uint64_t> prefabSheets;
    std::size_t prefabsSeen = 0;
};

} // namespace KV
