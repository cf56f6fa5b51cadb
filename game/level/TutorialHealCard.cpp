/*
 * Runs the heal step: its page, the database card with id 2 put in the hand on entry, and a move
 * to "Tutorial Warrior" when a card is played while this state runs.
 */
#include "game/level/TutorialHealCard.h"

#include "game/level/TutorialStateSystem.h"
#include "game/cards/CardExecuted.h"

#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

TutorialHealCard::TutorialHealCard(KV::WorldCore* world_) : TutorialState(world_)
{
    // Subscribed for the life of the program: a card played in any state reaches it.
    if (KV::EventManager* events = world_ ? world_->GetSystem<KV::EventManager>() : nullptr)
        events->Subscribe(this, &TutorialHealCard::OnCardExecuted);
}

void TutorialHealCard::Setup()
{
    BuildPage(kText);
    stateSystem = world ? world->GetSystem<TutorialStateSystem>() : nullptr;
}

void TutorialHealCard::OnEnter()
{
    GiveCardById(2);
}

// The name and pending checks keep cards played in other states, or a second card played before
// the switch, from asking again.
void TutorialHealCard::OnCardExecuted(CardExecuted*)
{
    if (stateSystem != nullptr && stateSystem->GetStateName() == kName && !stateSystem->IsChangePending())
        stateSystem->ChangeState("Tutorial Warrior");
}

std::unique_ptr<TutorialHealCard> CreateTutorialHealCard(KV::WorldCore* world)
{
    return std::make_unique<TutorialHealCard>(world);
}
