#include "game/menus/PauseMenuSystem.h"

#include "game/events/SetPause.h"
#include "game/events/SetUnPause.h"

#include "kv/core/GameClock.h"
#include "kv/ecs/EventManager.h"

void PauseMenuSystem::OnCreate(std::uint32_t /*capacity*/)
{
    previousKeys = KV::GetKeyboardSnapshot();
    eventManager->Subscribe(this, &PauseMenuSystem::OnSetPause);
    eventManager->Subscribe(this, &PauseMenuSystem::OnSetUnPause);
}

void PauseMenuSystem::OnUpdate()
{
    // Before the keys are read: a change they make reaches the time scale next update.
    KV::SetTimeScale(IsPaused() ? 0.0 : 1.0);
    previousKeys = KV::GetKeyboardSnapshot();
}

void PauseMenuSystem::OpenMenu() {}

void PauseMenuSystem::OnSetPause(SetPause* /*event*/)
{
    KV::SetTimeScale(0.0);
    pauseRequested = true;
}

void PauseMenuSystem::OnSetUnPause(SetUnPause* /*event*/)
{
    pauseRequested = false;
}
