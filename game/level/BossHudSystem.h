// The boss's health bar during a boss fight: OnBossStart builds a frame, the
// bar and the boss's title under the camera; every step the bar is scaled to
// the first boss's remaining health; OnBossEnd removes all of them.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

struct OnBossStart;
struct OnBossEnd;

class BossHudSystem : public KV::ComponentSystem {
public:
    static constexpr float kBarWidth = 1812.0f;
    static constexpr const char* kDevirizName = "Deviriz";

    ~BossHudSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnDestroy() override {}
    void OnUpdate() override;

    void OnBossStart(::OnBossStart* event);
    void OnBossEnd(::OnBossEnd* event);

    // Needs a camera to hang on: without one no HUD is built.
    void CreateHud();
    void DestroyHud();

private:
    enum Query : std::size_t { BossQuery = 0, BarQuery = 1, CameraQuery = 2, HudQuery = 3 };
};
