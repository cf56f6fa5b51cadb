// Root of every manager and system: the operations the world calls on them.
#pragma once

#include <cstdint>

namespace KV {

class WorldCore;

class ScriptBehaviourManager
{
public:
    virtual void Update() {}
    virtual ~ScriptBehaviourManager() = default;
    virtual void ResetQueries() = 0;
    virtual void Shutdown() = 0;
    virtual void Initialize(WorldCore* world, std::uint32_t capacity) = 0;
    virtual void OnCreate(std::uint32_t /*capacity*/) {}
    virtual void OnDestroy() {}
};

} // namespace KV
