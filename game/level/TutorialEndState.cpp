/*
 * Sets up the closing tutorial state: its page, and on entry a fresh deck with seven card kinds
 * put in twice, shuffled, a hand drawn and dealt from it, and the dock laid out when that system
 * exists.
 */
#include "game/level/TutorialEndState.h"

#include "game/cards/CardDockSystem.h"
#include "game/cards/CardKind.h"
#include "game/cards/CardManager.h"
#include "game/cards/CharacterController.h"

#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

TutorialEndState::TutorialEndState(KV::WorldCore* world_) : TutorialState(world_)
{}

void TutorialEndState::Setup()
{
    BuildPage(kText);
}

void TutorialEndState::OnEnter()
{
    ClearCards();
    auto* controller = world ? world->GetSystem<Editor::Card::CharacterController>() : nullptr;
    auto* database = world ? world->GetSystem<Engine::CardManager::CardManager>() : nullptr;
    if (controller == nullptr || database == nullptr)
        return;
    using namespace Editor::Card;
    // Two rounds over seven kinds make fourteen pushes, two for each kind, before the shuffle
    // mixes them.
    for (int round = 0; round < 2; ++round)
        for (const CardKind kind : {RALLY, STRIKE, FLAME_GROUNDS, HYPNOSIS, FIRE_BALL, ROCK_WALL, HEAL_UP})
            controller->deck.PushBack(database->GetCardByKind(kind), 1);
    controller->deck.Shuffle();
    controller->RefillHand();
    controller->DealHandEntities();
    if (auto* dock = world->GetSystem<CardDockSystem>())
        dock->LayOutSlots();
}

std::unique_ptr<TutorialEndState> CreateTutorialEndState(KV::WorldCore* world)
{
    return std::make_unique<TutorialEndState>(world);
}
