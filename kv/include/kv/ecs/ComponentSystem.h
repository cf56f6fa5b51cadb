// Bases of every system. A system keeps its queries (built in its creation hook)
// and a command buffer; the world frames each of its passes: queries refreshed
// right before, commands played back (and queries emptied) right after.
#pragma once

#include <cstdint>
#include <vector>

#include "kv/core/Fingerprint.h"
#include "kv/core/ScriptBehaviourManager.h"
#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/EntityQuery.h"

namespace KV {

class EntityManager;
class EventManager;
class WorldCore;

class ComponentSystemBase : public ScriptBehaviourManager {
public:
    ~ComponentSystemBase() override = default;

    // One framed pass if enabled: refresh, OnUpdate, play back. Nothing if disabled
    // (pending commands wait until the system is enabled again).
    void Update() override;
    void Shutdown() override {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnUpdate() = 0;

    // Fills every query: entities, then one pointer column per required type.
    void RefreshQueries();
    // Plays back the command buffer, then empties every query.
    void FlushCommands();

    // Switch the flag; OnEnable / OnDisable run only on a real change.
    void Enable();
    void Disable();
    bool IsEnabled() const { return enabled; }
    std::int32_t GetGroup() const { return group; }
    std::uint32_t GetPriority() const { return priority; }
    CommandBuffer& GetCommandBuffer() { return commands; }
    std::vector<EntityQuery>& GetQueries() { return queries; }

protected:
    CommandBuffer commands;
    WorldCore* world = nullptr;
    EntityManager* entityManager = nullptr;
    EventManager* eventManager = nullptr;
    std::uint32_t capacity = 0;
    std::vector<EntityQuery> queries;
    std::int32_t group = 0;      // update group 0 to 4; any other value is never run
    std::uint32_t priority = 0;  // higher first within the group
    bool enabled = true;
};

class ComponentSystem : public ComponentSystemBase {
public:
    // Empties every query's results; the type sets stay.
    void ResetQueries() override;
    // Keeps the world and the capacity and finds the entity and event managers.
    void Initialize(WorldCore* world, std::uint32_t capacity) override;
};

class DrawableComponentSystem : public ComponentSystem {
public:
    DrawableComponentSystem() { group = 3; }

    virtual void OnRender() = 0;
    virtual void OnPostRender() {}

    // One framed draw pass each: refresh, draw, play back. The enabled flag is not
    // consulted: a disabled drawable system still draws.
    void Render();
    void PostRender();

    // Adds to the print everything this system's next draw passes read, apart
    // from the cameras (the world adds those), so that an unchanged print means
    // an unchanged picture. False when the system cannot tell: the world then
    // draws every frame.
    virtual bool FingerprintFrame(Fingerprint& /*print*/) { return false; }

    // False while the world runs the passes of a frame it does not present: a
    // system that describes its frame then does in its passes only what is not
    // drawing (input handling) and makes no GL call at all. True otherwise.
    bool IsDrawing() const { return drawing; }
    void SetDrawing(bool draw) { drawing = draw; }

private:
    bool drawing = true;
};

} // namespace KV
