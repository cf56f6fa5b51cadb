// The player's energy during a level: a whole number from 0 to 6 that grows by
// one point for every second of game time and pays for cards. It draws the
// energy bar at the bottom of the screen, tied to the first camera: six orbs
// (the one after the last full orb fills from its bottom edge as time accrues)
// and a counter. A level starts at 0; cutscenes and a time scale of 0 stop the
// regeneration, and a cutscene hides the counter. Numeric keypad 1 adds a
// second of accrued time per press.
#pragma once

#include "kv/app/Input.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <array>
#include <cstdint>

namespace EVENT {
struct ChangeScene;
struct GameScene;
} // namespace EVENT
struct CutsceneEnd;
struct CutsceneStart;

class EnergySystem : public KV::ComponentSystem
{
public:
    static constexpr int MaxEnergy = 6;
    static constexpr std::uint64_t AddTimeKey = 0x61; // numeric keypad 1
    static constexpr const char* BarTexture = "Resources\\Textures\\EnergyBar\\Hand_EnergyBar.png";
    static constexpr const char* OrbTexture = "Resources\\Textures\\EnergyBar\\EnergyOrb.png";
    static constexpr const char* CounterFont = "Resources\\Fonts\\GOUDOSB.ttf";

    // Registers EnergyBarInit and EnergyBar, subscribes the scene and cutscene
    // handlers and builds the marker and camera queries; idle until a level.
    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // True exactly when 1 <= n <= the energy: nothing is free.
    bool CanAfford(int n) const { return n >= 1 && n <= energy; }
    // Takes n points and redraws the orbs and the counter; the time accrued
    // toward the next point stays. An n outside 0..energy is held inside it.
    void SpendEnergy(int n);
    int GetEnergy() const { return energy; }
    // Forgets the bar (its entities go with the world) and the energy.
    void ResetState();
    // Builds the bar, its orbs and its counter over the first camera.
    void BuildBar();
    // Zero energy, and the bar's entities removed at once.
    void DestroyBar();

    float GetRegenTime() const { return regenTime; }
    bool IsBarBuilt() const { return barBuilt; }
    bool IsInGame() const { return inGame; }
    bool IsCutscenePaused() const { return cutscenePaused; }
    KV::Entity GetBarEntity() const { return barEntity; }
    KV::Entity GetCounterEntity() const { return counterEntity; }
    KV::Entity GetOrbEntity(std::size_t i) const { return orbEntities[i]; }

    void OnGameScene(EVENT::GameScene* event);
    void OnChangeScene(EVENT::ChangeScene* event);
    void OnCutsceneEnd(CutsceneEnd* event);
    void OnCutsceneStart(CutsceneStart* event);

private:
    enum Query : std::size_t { Markers, Cameras };

    void ShowFullOrb(std::size_t i);
    void ShowFillingOrb(std::size_t i, float fraction);
    void WriteCounter();

    float regenInterval = 1.0f; // seconds of game time per point
    float regenTime = 0.0f;     // accrued toward the next point
    int energy = 0;
    KV::Entity barEntity{};
    std::array<KV::Entity, MaxEnergy> orbEntities{};
    KV::Entity counterEntity{};
    bool barBuilt = false;
    bool inGame = false;
    bool cutscenePaused = false;
    // The keys held at the end of the last update that redrew a filling orb.
    KV::KeyboardState previousKeys;
};
