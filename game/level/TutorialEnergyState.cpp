/*
 * Runs the energy step: its page, an emptied hand on entry, and a move to "Tutorial Targetable"
 * once the energy system reports more than 3.
 */
#include "game/level/TutorialEnergyState.h"

#include "game/level/TutorialStateSystem.h"
#include "game/cards/EnergySystem.h"

#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"

TutorialEnergyState::TutorialEnergyState(KV::WorldCore* world_) : TutorialState(world_)
{}

void TutorialEnergyState::Setup()
{
    BuildPage(kText);
    stateSystem = world ? world->GetSystem<TutorialStateSystem>() : nullptr;
    energySystem = world ? world->GetSystem<EnergySystem>() : nullptr;
}

void TutorialEnergyState::OnEnter()
{
    ClearCards();
}

// Energy of exactly 3 keeps the state waiting and 4 asks for the switch; repeated asks before it
// happens only set the same name again.
void TutorialEnergyState::CheckTransition()
{
    // Unguarded: asked again on every update until the switch is made.
    if (energySystem != nullptr && stateSystem != nullptr && energySystem->GetEnergy() > 3)
        stateSystem->ChangeState("Tutorial Targetable");
}

std::unique_ptr<TutorialEnergyState> CreateTutorialEnergyState(KV::WorldCore* world)
{
    return std::make_unique<TutorialEnergyState>(world);
}
