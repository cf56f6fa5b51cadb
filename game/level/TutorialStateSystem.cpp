/*
 * Owns the tutorial states, keeps the name of the one to run, and drives it from OnUpdate; scene
 * changes prepare and start the tutorial or stop it.
 */
#include "game/level/TutorialStateSystem.h"

#include "game/events/ChangeScene.h"
#include "game/level/TutorialEndState.h"
#include "game/level/TutorialEnergyState.h"
#include "game/level/TutorialHealCard.h"
#include "game/level/TutorialRangerCard.h"
#include "game/level/TutorialTargetableState.h"
#include "game/level/TutorialTerrainCard.h"
#include "game/level/TutorialWarriorCard.h"

#include "kv/ecs/EventManager.h"

#include <utility>

TutorialStateSystem::~TutorialStateSystem() = default;

void TutorialStateSystem::OnCreate(std::uint32_t)
{
    CreateStates();
    eventManager->Subscribe(this, &TutorialStateSystem::OnChangeScene);
}

// Each state is constructed once here, so the card handlers subscribed in their constructors are
// subscribed once; states holds plain pointers into owned, in this order.
void TutorialStateSystem::CreateStates()
{
    owned.push_back(CreateTutorialEnergyState(world));
    owned.push_back(CreateTutorialTargetableState(world));
    owned.push_back(CreateTutorialTerrainCard(world));
    owned.push_back(CreateTutorialHealCard(world));
    owned.push_back(CreateTutorialWarriorCard(world));
    owned.push_back(CreateTutorialRangerCard(world));
    owned.push_back(CreateTutorialEndState(world));
    states.clear();
    for (const auto& state : owned)
        states.push_back(state.get());
}

IState* TutorialStateSystem::FindState(const std::string& name) const
{
    for (IState* state : states)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

// Only records the name; nothing runs until the next OnUpdate, and a later call before then
// replaces the name.
void TutorialStateSystem::ChangeState(std::string name)
{
    changePending = true;
    stateName = std::move(name);
}

void TutorialStateSystem::OnChangeScene(::EVENT::ChangeScene* event)
{
    if (event->scenePath == kTutorialScene) {
        for (IState* state : states)
            state->Setup();
        Enable();
        changePending = true;
        stateName = kFirstState;
    } else if (IsEnabled()) {
        Disable();
        if (IState* running = FindState(stateName))
            running->Exit();
        // With the name cleared, FindState returns null and OnUpdate does nothing until the next
        // entry.
        stateName.clear();
    }
}

void TutorialStateSystem::OnUpdate()
{
    IState* state = FindState(stateName);
    if (state == nullptr)
        return;
    if (changePending) {
        if (current != nullptr)
            current->Exit();
        state->Enter();
        changePending = false;
    }
    state->Update();
    // current becomes the state that just ran, even if it asked for a switch during its Update;
    // that switch exits it on the next update.
    current = state;
}
