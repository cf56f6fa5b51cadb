/*
 * Gives each played card a flying copy and animates it away. OnCardUsed copies the card's
 * Transform and Renderer into a new entity at the pointer and records it in flyingCards. Each
 * OnUpdate then moves and shrinks every recorded copy toward GetTarget, removing it once it is
 * close on x. The camera is not known at creation; OnUpdate picks it from the camera query, and
 * until then OnCardUsed makes no copy. Level starts and scene changes empty the list and forget
 * the camera.
 */
#include "game/cards/UsedCardAnimationSystem.h"

#include "game/cards/CardUsed.h"
#include "game/cards/CardUsedDestruct.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"

#include "kv/app/Input.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/Camera.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/Renderer.h"
#include "kv/render/ScreenToWorld.h"
#include "kv/transform/Transform.h"

#include <cmath>

using namespace KV;
using namespace KV::COMPONENT;

void UsedCardAnimationSystem::OnCreate(std::uint32_t)
{
    eventManager->Subscribe(this, &UsedCardAnimationSystem::OnCardUsed);
    eventManager->Subscribe(this, &UsedCardAnimationSystem::OnGameScene);
    eventManager->Subscribe(this, &UsedCardAnimationSystem::OnChangeScene);
    Reset();
    // The only query, so OnUpdate reads it as queries[0].
    queries.push_back(EntityQuery{With<Camera>()});
}

void UsedCardAnimationSystem::Reset()
{
    // The copies go with the world; only the names are forgotten.
    flyingCards.clear();
    cameraEntity = InvalidEntity;
}

void UsedCardAnimationSystem::OnGameScene(::EVENT::GameScene*) { Reset(); }

void UsedCardAnimationSystem::OnChangeScene(::EVENT::ChangeScene*) { Reset(); }

KMFLOAT2 UsedCardAnimationSystem::GetTarget() const
{
    if (!entityManager->IsAlive(cameraEntity))
        return {0.0f, 0.0f};
    const Transform at = entityManager->GetComponent<Transform>(cameraEntity);
    const Camera camera = entityManager->GetComponent<Camera>(cameraEntity);
    // For a camera at (0, 0) sized 1280 by 720 this gives (-(640 + 200), 150 - 360) = (-840,
    // -210).
    return {at.position.x - (camera.Width * 0.5f + TargetBeyondLeft),
            at.position.y + (TargetAboveBottom - camera.Height * 0.5f)};
}

void UsedCardAnimationSystem::OnCardUsed(CardUsed* event)
{
    // A card played before OnUpdate has found a camera gets no copy.
    if (!entityManager->IsAlive(cameraEntity))
        return;
    const Camera camera = entityManager->GetComponent<Camera>(cameraEntity);
    const MouseState mouse = GetMouseSnapshot();
    const KMFLOAT2 pointer = ScreenToWorld(camera, static_cast<float>(mouse.x), static_cast<float>(mouse.y));

    // The copy keeps the card's rotation but starts at the pointer, at the played-card depth and
    // at StartWidth by StartHeight.
    Transform transform = entityManager->GetComponent<Transform>(event->entity);
    transform.position.x = pointer.x;
    transform.position.y = pointer.y;
    transform.position.z = DrawDepth::PlayedCard;
    transform.scale.x = StartWidth;
    transform.scale.y = StartHeight;

    Renderer picture = entityManager->GetComponent<Renderer>(event->entity);
    // A copied record would share the card's uniform set, which the render
    // system releases when the card goes; the copy gets its own.
    picture.uniformSetId = 0;
    picture.MarkDirty();
    picture.ResetUniforms();

    const Entity copy = entityManager->CreateEntity(transform, picture);
    if (copy != InvalidEntity)
        flyingCards.push_back(copy);
}

void UsedCardAnimationSystem::OnUpdate()
{
    // A camera that has died, or none yet, is replaced by the first camera the query holds.
    if (!entityManager->IsAlive(cameraEntity))
    {
        cameraEntity = InvalidEntity;
        const std::vector<Entity>& cameras = queries[0].GetEntities();
        if (cameras.empty())
            return;
        cameraEntity = cameras.front();
    }

    // Read every update: the camera may have moved since the card was played.
    const KMFLOAT2 target = GetTarget();
    const float dt = static_cast<float>(GetDeltaTime());
    // The index moves on only past a kept entry, so erasing a dead id skips nothing.
    for (std::size_t i = 0; i < flyingCards.size();)
    {
        const Entity copy = flyingCards[i];
        if (!entityManager->IsAlive(copy))
        {
            flyingCards.erase(flyingCards.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
        Transform transform = entityManager->GetComponent<Transform>(copy);
        // Only x is tested, so a copy can go while y is still some way off.
        if (std::fabs(transform.position.x - target.x) < ArrivalX)
        {
            // The dead id leaves the list on the next update.
            entityManager->RemoveEntity(copy);
            eventManager->Publish(EventManager::New<CardUsedDestruct>());
            continue;
        }
        if (transform.scale.x > FinalWidth)
            transform.scale.x -= (transform.scale.x - FinalWidth) * ShrinkRate * dt;
        if (transform.scale.y > FinalHeight)
            transform.scale.y -= (transform.scale.y - FinalHeight) * ShrinkRate * dt;
        if (transform.position.x != target.x)
            transform.position.x += (target.x - transform.position.x) * TravelRate * dt;
        if (transform.position.y != target.y)
            transform.position.y += (target.y - transform.position.y) * TravelRate * dt;
        entityManager->SetComponent(copy, transform);
    }
}
