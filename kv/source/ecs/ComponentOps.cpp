/*
 * Holds one process-wide EntityManager pointer that callers set and read; it stays null until set.
 */
#include "kv/ecs/ComponentOps.h"

namespace KV {
namespace {
EntityManager* currentEntityManager = nullptr;
}

EntityManager* CurrentEntityManager()
{
    return currentEntityManager;
}

void SetCurrentEntityManager(EntityManager* entityManager)
{
    currentEntityManager = entityManager;
}

} // namespace KV
