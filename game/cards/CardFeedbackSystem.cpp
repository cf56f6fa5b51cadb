#include "game/cards/CardFeedbackSystem.h"

#include "game/cards/OnCardEnter.h"
#include "game/cards/OnCardExit.h"
#include "game/cards/OnCardHover.h"
#include "game/cards/Pulse.h"
#include "game/cards/PulseStop.h"

#include "kv/audio/AudioEvents.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/transform/Transform.h"

#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

void CardFeedbackSystem::OnCreate(std::uint32_t)
{
    entityManager->RegisterComponent<OnCardEnter>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<OnCardExit>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<OnCardHover>(ComponentForm::NotSaved);
    // In the order of the Query enumeration.
    queries.push_back(EntityQuery{With<OnCardEnter>(), With<Transform>()});
    queries.push_back(EntityQuery{With<OnCardHover>(), With<Transform>()});
    queries.push_back(EntityQuery{With<OnCardExit>(), With<Transform>()});
}

void CardFeedbackSystem::OnUpdate()
{
    // Copies: the pulse handlers run inside this loop.
    const std::vector<Entity> entering = queries[Entering].GetEntities();
    for (const Entity card : entering)
    {
        eventManager->Publish(EventManager::New<KV::EVENT::SFXPlayEvent>(HoverSound, InvalidEntity));
        eventManager->Publish(EventManager::New<Pulse>(card, HoverPulse));
        commands.RemoveComponent<OnCardEnter>(card);
        commands.AddComponent<OnCardHover>(card, OnCardHover{});
    }
    // The tags are tested as they were when the update began: a card that got
    // both tags at once pulses, stops and keeps OnCardHover.
    const std::vector<Entity> exiting = queries[Exiting].GetEntities();
    for (const Entity card : exiting)
    {
        if (entityManager->HasComponent<OnCardEnter>(card))
            commands.RemoveComponent<OnCardEnter>(card);
        if (entityManager->HasComponent<OnCardHover>(card))
            commands.RemoveComponent<OnCardHover>(card);
        commands.RemoveComponent<OnCardExit>(card);
        eventManager->Publish(EventManager::New<PulseStop>(card));
    }
}
