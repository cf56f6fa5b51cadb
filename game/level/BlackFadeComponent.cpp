#include "game/level/BlackFadeComponent.h"

#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityManager.h"

void RegisterBlackFadeComponent(KV::EntityManager& entities)
{
    // A second registry entry would be one no lookup reaches, with a pool of its own.
    if (KV::ComponentRegistry::IndexOf<BlackFadeComponent>() < 0)
        entities.RegisterComponent<BlackFadeComponent>(KV::ComponentForm::NotSaved);
    else if (!entities.GetComponentStore().FindPool(KV::ComponentRegistry::IndexOf<BlackFadeComponent>()))
        entities.GetComponentStore().CreatePool<BlackFadeComponent>();
}
