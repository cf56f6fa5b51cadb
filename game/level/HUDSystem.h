// Gives every unit on the board but the bosses a small panel that follows it: a
// frame, an energy background, a vertical health bar whose fill shrinks
// downward as the unit loses health, and its class's icon. A panel is built the
// first time the system sees the unit alive and goes, whole, at 0 health.
#pragma once

#include "game/level/HudEntry.h"

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>
#include <vector>

class HUDSystem : public KV::ComponentSystem {
public:
    // The health bar's full height and centre, relative to the frame.
    static constexpr float kFillScaleY = 0.7548387f;
    static constexpr float kFillY = 7.5f;
    static constexpr float kFillDrop = 23.0f;

    ~HUDSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // Forgets the panels without removing them (the level's scene change clears
    // the world), so the next level's units get panels of their own.
    void Reset() { hudEntries.clear(); }

    const std::vector<HudEntry>& GetEntries() const { return hudEntries; }

private:
    HudEntry BuildPanel(KV::Entity unit);
    KV::Entity AddElement(KV::Entity parent, const char* texture, float x, float y, float z, float scaleX,
                          float scaleY);
    void RemovePanel(const HudEntry& entry);

    std::vector<HudEntry> hudEntries;
};
