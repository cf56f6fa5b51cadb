// Makes entities pulse: while a pulse runs, the entity's scale swings at a
// constant rate between two multiples of the scale it had when the pulse
// began; PulseStop snaps it back to that scale. The hover feedback pulses a
// hovered hand card; the tutorial pulses the card it wants played and can stop
// every pulse at once.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <vector>

struct Pulse;
struct PulseStop;
namespace EVENT {
struct ChangeScene;
struct GameScene;
} // namespace EVENT

class CardPulseSystem : public KV::ComponentSystem
{
public:
    struct PulseRecord {
        KV::Entity entity;
        float factor = 1.0f;
        KV::KMFLOAT3 pulsedScale{};
        KV::KMFLOAT3 baseScale{};
        bool growing = true;
    };

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // Forgets every pulse; the scales stay where they are.
    void StopAll() { pulses.clear(); }

    void OnGameScene(EVENT::GameScene* event);
    void OnChangeScene(EVENT::ChangeScene* event);
    void OnPulse(Pulse* event);
    void OnPulseStop(PulseStop* event);

    const std::vector<PulseRecord>& GetPulses() const { return pulses; }

private:
    std::vector<PulseRecord> pulses;
};
