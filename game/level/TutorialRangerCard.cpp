/*
 * Runs the snipe step: its page, a snipe card put in the deck and drawn into the hand on entry,
 * and a move to "Tutorial End" once a card is played during it.
 */
#include "game/level/TutorialRangerCard.h"

#include "game/level/TutorialStateSystem.h"
#include "game/cards/CardExecuted.h"
#include "game/cards/CardKind.h"

#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

TutorialRangerCard::TutorialRangerCard(KV::WorldCore* world_) : TutorialState(world_)
{
    // Subscribed for the life of the program: a card played in any state reaches it.
    if (KV::EventManager* events = world_ ? world_->GetSystem<KV::EventManager>() : nullptr)
        events->Subscribe(this, &TutorialRangerCard::OnCardExecuted);
}

void TutorialRangerCard::Setup()
{
    BuildPage(kText);
    stateSystem = world ? world->GetSystem<TutorialStateSystem>() : nullptr;
}

void TutorialRangerCard::OnEnter()
{
    GiveCardByKind(Editor::Card::SNIPE);
}

// Any card counts, not only the snipe; the checks keep plays in other states, or a repeat before
// the switch, from asking again.
void TutorialRangerCard::OnCardExecuted(CardExecuted*)
{
    if (stateSystem != nullptr && stateSystem->GetStateName() == kName && !stateSystem->IsChangePending())
        stateSystem->ChangeState("Tutorial End");
}

std::unique_ptr<TutorialRangerCard> CreateTutorialRangerCard(KV::WorldCore* world)
{
    return std::make_unique<TutorialRangerCard>(world);
}
