/*
 * Waits for the first card to be played: Setup builds the page and finds the state system, each
 * entry deals card 4, and a card executed while this state is current asks for the terrain state.
 */
#include "game/level/TutorialTargetableState.h"

#include "game/level/TutorialStateSystem.h"
#include "game/cards/CardExecuted.h"

#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

TutorialTargetableState::TutorialTargetableState(KV::WorldCore* world_) : TutorialState(world_)
{
    // Subscribed for the life of the program: a card played in any state reaches it.
    if (KV::EventManager* events = world_ ? world_->GetSystem<KV::EventManager>() : nullptr)
        events->Subscribe(this, &TutorialTargetableState::OnCardExecuted);
}

void TutorialTargetableState::Setup()
{
    BuildPage(kText);
    stateSystem = world ? world->GetSystem<TutorialStateSystem>() : nullptr;
}

void TutorialTargetableState::OnEnter()
{
    GiveCardById(4);
}

void TutorialTargetableState::OnCardExecuted(CardExecuted*)
{
    // The subscription lasts the program's life, so the name and pending checks stop it from
    // acting in other states or asking twice before the change is made.
    if (stateSystem != nullptr && stateSystem->GetStateName() == kName && !stateSystem->IsChangePending())
        stateSystem->ChangeState("Tutorial Terrain");
}

std::unique_ptr<TutorialTargetableState> CreateTutorialTargetableState(KV::WorldCore* world)
{
    return std::make_unique<TutorialTargetableState>(world);
}
