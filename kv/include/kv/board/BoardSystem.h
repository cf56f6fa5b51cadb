// Runs the units on the board. Other systems never change a unit's health or
// state directly: they publish events that the board queues and applies at the
// start of its next update (damage, heals, stuns, special actions) or at its
// end (summons); only terrain is raised at once. The update then runs every
// unit's state machine through the action tables (ActionTables.h), tells the
// level flow whether a side has no units left, and hands the board graph to
// every system that needs the tiles.
#pragma once

#include "kv/board/ActionList.h"
#include "kv/board/ActionTables.h"
#include "kv/board/SummonEnemy.h"
#include "kv/board/UnitArrays.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"
#include "kv/sprite/SpriteClip.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace KV {

class BoardGraph;

namespace COMPONENT {
struct SpriteSheetAnimation;
} // namespace COMPONENT

namespace EVENT {
struct ActivateSpecialAction;
struct CreateTerrain;
struct EntityClearEvent;
struct InflictDamage;
struct InflictHeal;
struct InflictStun;
} // namespace EVENT

struct PendingDamage {
    Entity entity;
    std::int32_t amount;
};

struct PendingHeal {
    Entity entity;
    std::int32_t amount;
};

struct PendingStun {
    Entity entity;
    float duration; // seconds
};

struct PendingSpeedChange {
    Entity entity;
    float speed;
    float duration; // seconds
};

struct StunTimer {
    Entity entity;
    float elapsed;  // seconds, from 0
    float duration; // seconds
};

struct PendingSpecialAction {
    std::uint8_t kind;
    std::uint64_t argument; // kinds 2 and 3: the target's entity id
    std::uint8_t fraction;  // of the unit that is to perform it
    std::uint8_t classType;
};

// Holds a unit's clip delays at speed × the delays of the reference clips,
// clip by clip and frame by frame, as far as both have clips and frames.
void ScaleClipDelays(float speed, COMPONENT::SpriteSheetAnimation& animation,
                     const std::vector<SpriteClip>& referenceClips);

class BoardSystem : public ComponentSystem {
public:
    using UnitStateCallback = void (BoardSystem::*)(float dt, std::size_t unit, UnitArrays& arrays);
    // Whether a key (a virtual-key code) is held now.
    using HeldKeyQuery = bool (*)(std::uint64_t key);

    // The key that switches player damage off for the rest of a level.
    static constexpr std::uint64_t kNoPlayerDamageKey = 97; // numeric keypad 1

    BoardSystem();
    ~BoardSystem() override;

    // Registers the unit and tile records, builds the unit query, takes the
    // graph of the PathfindingSystem (made here when missing) and subscribes
    // to the board's events and to the world's clearing.
    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void OnCreateTerrain(EVENT::CreateTerrain* event);
    void OnInflictDamage(EVENT::InflictDamage* event);
    void OnInflictHeal(EVENT::InflictHeal* event);
    void OnInflictStun(EVENT::InflictStun* event);
    // Kinds 0, 1, 2, 3 and 6 are queued; the others are ignored.
    void OnActivateSpecialAction(EVENT::ActivateSpecialAction* event);
    void OnSummonEnemy(EVENT::SummonEnemy* event);

    BoardGraph& GetBoard() { return *board; }
    bool AreAllAlliesDead() const { return allAlliesDead; }
    bool AreAllEnemiesDead() const { return allEnemiesDead; }

    // Creates an enemy of class 0 to 3 on the tile, occupies the tile and shows
    // the effect there. Off the board nothing happens; another class creates
    // nothing, occupies nothing and shows nothing.
    void SummonUnit(std::uint8_t classType, std::int32_t column, std::int32_t row, std::uint8_t effectId,
                    bool preset);
    void RunSummons();

    // The tables the update calls through; the installed set by default.
    void SetActionTables(const ActionTableSet& tables) { actionTables = tables; }
    const ActionTableSet& GetActionTables() const { return actionTables; }
    // Null: no key is ever held.
    void SetHeldKeyQuery(HeldKeyQuery query) { heldKeys = query; }

    // The per-unit steps of the update, public for the unit behaviour's tests.
    void UpdateNormalUnit(float dt, std::size_t unit, UnitArrays& arrays);
    void UpdateStunnedUnit(float dt, std::size_t unit, UnitArrays& arrays);
    void UpdateDeadUnit(float dt, std::size_t unit, UnitArrays& arrays);
    std::uint8_t ChooseAction(std::size_t unit, UnitArrays& arrays);
    void UpdateCooldowns(float dt, std::size_t unit, UnitArrays& arrays);

    void ProcessQueues(UnitArrays& arrays);
    void ApplyHeals(UnitArrays& arrays);
    void ApplyDamage(UnitArrays& arrays);
    void ApplyStuns(UnitArrays& arrays);
    void ApplySpecialAction(UnitArrays& arrays);
    void UpdateStunTimers(float dt, UnitArrays& arrays);

    // Temporary speed changes: complete, but nothing feeds them in this game.
    void OnSpeedChange(Entity entity, float speed, float duration);
    void ApplySpeedChanges(UnitArrays& arrays);
    void UpdateSpeedChange(std::size_t unit, float dt, UnitArrays& arrays);

    // Read access for tests and tools.
    const std::vector<PendingDamage>& GetPendingDamage() const { return pendingDamage; }
    const std::vector<PendingHeal>& GetPendingHeals() const { return pendingHeals; }
    const std::vector<PendingStun>& GetPendingStuns() const { return pendingStuns; }
    const std::list<StunTimer>& GetStunTimers() const { return stunTimers; }
    const std::list<PendingSpecialAction>& GetPendingSpecialActions() const { return pendingSpecialActions; }
    const std::vector<EVENT::SummonEnemy>& GetPendingSummons() const { return pendingSummons; }
    bool IsPlayerDamageOff() const { return noPlayerDamage; }

private:
    void OnEntityClear(EVENT::EntityClearEvent* event);
    // Empties every list and clears the three flags.
    void Reset();
    void CallAction(const ActionCallbackTable* table, std::uint8_t action, std::size_t unit, UnitArrays& arrays);
    // The first unit with the entity, or -1.
    std::int64_t FindUnit(Entity entity, const UnitArrays& arrays) const;
    void WriteBack(EntityQuery& query, const std::vector<Entity>& units);

    BoardGraph* board = nullptr;
    std::vector<PendingSpeedChange> pendingSpeedChanges;
    std::vector<PendingDamage> pendingDamage;
    std::vector<PendingHeal> pendingHeals;
    std::vector<PendingStun> pendingStuns;
    std::list<StunTimer> stunTimers;
    std::list<PendingSpecialAction> pendingSpecialActions;
    std::vector<EVENT::SummonEnemy> pendingSummons;
    bool allAlliesDead = false;
    bool allEnemiesDead = false;
    bool noPlayerDamage = false;
    std::map<std::uint8_t, UnitStateCallback> stateCallbacks;
    // Reference clips per unit kind, class × 256 + fraction.
    std::map<std::uint16_t, std::vector<SpriteClip>> animationSets;

    ActionTableSet actionTables;
    HeldKeyQuery heldKeys = nullptr;

    // This update's copies (see UnitArrays), kept to reuse their memory.
    std::vector<COMPONENT::Transform> transforms;
    std::vector<COMPONENT::CharacterData> characters;
    std::vector<COMPONENT::GridData> grids;
    std::vector<COMPONENT::AIData> ais;
    std::vector<COMPONENT::Stats> statsList;
    std::vector<COMPONENT::Movement> movements;
    std::vector<COMPONENT::ActionList> actionLists;
    std::vector<COMPONENT::Renderer> renderers;
    std::vector<COMPONENT::SpriteSheetAnimation> animations;
    std::vector<COMPONENT::PhyObjProperties> physicsList;
};

} // namespace KV
