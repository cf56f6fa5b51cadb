/*
 * Entry clears the used flag and deals card 6. Any card executed sets the flag and restarts the
 * count, and CheckTransition asks for the heal state once a second of fixed steps has passed while
 * this state is current.
 */
#include "game/level/TutorialTerrainCard.h"

#include "game/level/TutorialStateSystem.h"
#include "game/cards/CardExecuted.h"

#include "kv/core/GameClock.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

TutorialTerrainCard::TutorialTerrainCard(KV::WorldCore* world_) : TutorialState(world_)
{
    // Subscribed for the life of the program: a card played in any state reaches it.
    if (KV::EventManager* events = world_ ? world_->GetSystem<KV::EventManager>() : nullptr)
        events->Subscribe(this, &TutorialTerrainCard::OnCardExecuted);
}

void TutorialTerrainCard::Setup()
{
    BuildPage(kText);
    stateSystem = world ? world->GetSystem<TutorialStateSystem>() : nullptr;
}

void TutorialTerrainCard::OnEnter()
{
    cardUsed = false;
    GiveCardById(6);
}

void TutorialTerrainCard::CheckTransition()
{
    if (!cardUsed)
        return;
    // Each call adds one fixed step: with a step of 0.25, the fourth call after the last card
    // reaches 1.0. A pending change just keeps it waiting.
    usedTimer += KV::GetFixedTimeStep();
    if (usedTimer >= 1.0 && stateSystem != nullptr && stateSystem->GetStateName() == kName &&
        !stateSystem->IsChangePending())
        stateSystem->ChangeState("Tutorial Heal");
}

void TutorialTerrainCard::OnCardExecuted(CardExecuted*)
{
    cardUsed = true;
    usedTimer = 0.0;
}

std::unique_ptr<TutorialTerrainCard> CreateTutorialTerrainCard(KV::WorldCore* world)
{
    return std::make_unique<TutorialTerrainCard>(world);
}
