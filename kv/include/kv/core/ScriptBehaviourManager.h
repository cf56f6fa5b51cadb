// Root of every manager and system: the operations the world calls on them.
#pragma once

#include <cstdint>

namespace KV {

class World;

class ScriptBehaviourManager
{
public:
    virtual void Update() {}
    virtual ~ScriptBehaviourManager() = default;
    virtual void ResetQueries() = 0;
    virtual void Shutdown() = 0;
    virtual void Initialize(World* world, std::uint32_t capacity) = 0;
    virtual void OnCreate(std::uint32_t /*capacity*/) {}
    virtual void OnDestroy() {}
};

} // namespace KV
