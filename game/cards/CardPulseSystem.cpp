/*
 * Keeps one PulseRecord per Pulse event: the entity, the scale it had then, and that scale with x
 * and y multiplied by the factor. OnUpdate moves x and y each frame toward one of the two scales
 * and flips direction once the x ratio to the base gets within the turn band of its goal.
 * PulseStop restores the base scale of the first record for the entity and drops that record.
 * Scene events drop all records without touching any scale.
 */
#include "game/cards/CardPulseSystem.h"

#include "game/cards/Pulse.h"
#include "game/cards/PulseStop.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"

#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/transform/Transform.h"

#include <algorithm>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// How close the ratio to the base scale must come to the goal for the swing to turn.
constexpr double kTurnBand = 0.1;

} // namespace

void CardPulseSystem::OnCreate(std::uint32_t)
{
    // All four handlers must be subscribed for records to be made, stopped and dropped on scene
    // changes.
    eventManager->Subscribe(this, &CardPulseSystem::OnGameScene);
    eventManager->Subscribe(this, &CardPulseSystem::OnChangeScene);
    eventManager->Subscribe(this, &CardPulseSystem::OnPulse);
    eventManager->Subscribe(this, &CardPulseSystem::OnPulseStop);
}

void CardPulseSystem::OnGameScene(::EVENT::GameScene*) { pulses.clear(); }

void CardPulseSystem::OnChangeScene(::EVENT::ChangeScene*) { pulses.clear(); }

void CardPulseSystem::OnPulse(Pulse* event)
{
    // The base is the scale at the moment of the event; pulsing an entity that is already pulsing
    // records its current, swung scale as the new base and adds a second record.
    const KMFLOAT3 base = entityManager->GetComponent<Transform>(event->entity).scale;
    const float m = event->scale;
    // z stays at the base value; only x and y pulse.
    pulses.push_back(PulseRecord{event->entity, m, {m * base.x, m * base.y, base.z}, base, true});
}

void CardPulseSystem::OnPulseStop(PulseStop* event)
{
    const auto found = std::find_if(pulses.begin(), pulses.end(),
                                    [&](const PulseRecord& record) { return record.entity == event->entity; });
    if (found == pulses.end())
        return;
    Transform transform = entityManager->GetComponent<Transform>(event->entity);
    // Restores the scale from the first record for the entity; any later record for the same
    // entity keeps running.
    transform.scale = found->baseScale;
    entityManager->SetComponent(event->entity, transform);
    pulses.erase(found);
}

void CardPulseSystem::OnUpdate()
{
    const float dt = static_cast<float>(GetDeltaTime());
    for (std::size_t i = 0; i < pulses.size();)
    {
        PulseRecord& record = pulses[i];
        if (!entityManager->IsAlive(record.entity))
        {
            // Records of dead entities are erased without advancing i, so the record that moves
            // into slot i is checked next.
            pulses.erase(pulses.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Transform transform = entityManager->GetComponent<Transform>(record.entity);
        const KMFLOAT3& target = record.growing ? record.pulsedScale : record.baseScale;
        const KMFLOAT3& other = record.growing ? record.baseScale : record.pulsedScale;
        const double goal = record.growing ? static_cast<double>(record.factor) : 1.0;
        // The step per second is the full distance between the two scales: base x of 100 with
        // factor 1.3 gives a pulsed x of 130, so x grows by 30 per second.
        transform.scale.x += (target.x - other.x) * dt;
        transform.scale.y += (target.y - other.y) * dt;
        const double ratio = static_cast<double>(transform.scale.x) / static_cast<double>(record.baseScale.x);
        // With factor 1.3, growth turns once the ratio reaches 1.2 (the goal 1.3 minus 0.1), and
        // shrinking turns at 1.1 (the goal 1.0 plus 0.1), so the scale swings between about 1.1
        // and 1.2 times the base.
        if (goal - kTurnBand <= ratio && ratio <= goal + kTurnBand)
            record.growing = !record.growing;
        entityManager->SetComponent(record.entity, transform);
        ++i;
    }
}
