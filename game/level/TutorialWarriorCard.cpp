/*
 * Deals the strike card by kind on each entry. When any card is executed while this state is
 * current and no change is pending, it asks the state system for the ranger state.
 */
#include "game/level/TutorialWarriorCard.h"

#include "game/level/TutorialStateSystem.h"
#include "game/cards/CardExecuted.h"
#include "game/cards/CardKind.h"

#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

TutorialWarriorCard::TutorialWarriorCard(KV::WorldCore* world_) : TutorialState(world_)
{
    // Subscribed for the life of the program: a card played in any state reaches it.
    if (KV::EventManager* events = world_ ? world_->GetSystem<KV::EventManager>() : nullptr)
        events->Subscribe(this, &TutorialWarriorCard::OnCardExecuted);
}

void TutorialWarriorCard::Setup()
{
    BuildPage(kText);
    stateSystem = world ? world->GetSystem<TutorialStateSystem>() : nullptr;
}

void TutorialWarriorCard::OnEnter()
{
    GiveCardByKind(Editor::Card::STRIKE);
}

void TutorialWarriorCard::OnCardExecuted(CardExecuted*)
{
    // The subscription lasts the program's life, so without the name check a card played in
    // another state would jump to the ranger state.
    if (stateSystem != nullptr && stateSystem->GetStateName() == kName && !stateSystem->IsChangePending())
        stateSystem->ChangeState("Tutorial Ranger");
}

std::unique_ptr<TutorialWarriorCard> CreateTutorialWarriorCard(KV::WorldCore* world)
{
    return std::make_unique<TutorialWarriorCard>(world);
}
