// Shows that a card was played: a large copy of its picture appears at the
// pointer and flies off, shrinking, toward a point beyond the lower-left corner
// of the view; near it the copy is destroyed and CardUsedDestruct goes out.
// Works only while it knows a camera. The target point follows the camera, so
// copies fly to the same corner of the view wherever the camera has moved.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <vector>

struct CardUsed;
namespace EVENT {
struct ChangeScene;
struct GameScene;
} // namespace EVENT

class UsedCardAnimationSystem : public KV::ComponentSystem
{
public:
    static constexpr float TargetBeyondLeft = 200.0f;
    static constexpr float TargetAboveBottom = 150.0f;
    static constexpr float StartWidth = 390.6f;
    static constexpr float StartHeight = 548.1f;
    static constexpr float FinalWidth = 13.02f;
    static constexpr float FinalHeight = 18.27f;
    static constexpr float ShrinkRate = 5.0f;
    static constexpr float TravelRate = 2.5f;
    static constexpr float ArrivalX = 10.0f;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void OnCardUsed(CardUsed* event);
    void OnGameScene(EVENT::GameScene* event);
    void OnChangeScene(EVENT::ChangeScene* event);

    // Where the copies fly: the camera's current position moved to beyond
    // the lower-left corner of its view; (0, 0) without a camera.
    KV::KMFLOAT2 GetTarget() const;
    const std::vector<KV::Entity>& GetFlyingCards() const { return flyingCards; }
    KV::Entity GetCamera() const { return cameraEntity; }

private:
    void Reset();

    std::vector<KV::Entity> flyingCards;
    KV::Entity cameraEntity{};
};
