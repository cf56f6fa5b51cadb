// Gives raised terrain its effect over time: burning ground hurts the units on
// it in ticks of 1 point every 0.125 s of game time (Damaging hurts enemies,
// Damaging Allies player units), every terrain tile turns opaque at 0.4 s,
// fades out over its last half second and at the end of its life is removed,
// its tile turned back into empty ground unless other terrain still holds it.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

class TerrainSystem : public KV::ComponentSystem {
public:
    static constexpr double kTickInterval = 0.125; // seconds
    static constexpr float kOpaqueAt = 0.4f;       // seconds
    static constexpr float kFadeTime = 0.5f;       // seconds

    ~TerrainSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // Game time since the last damage tick; runs from start-up, across scenes.
    double GetDamageClock() const { return damageClock; }

private:
    enum Query : std::size_t { TerrainQuery = 0, UnitQuery = 1 };

    double damageClock = 0.0;
};
