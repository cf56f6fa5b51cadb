/*
 * Runs the board's units once per update. One query gathers every entity that has all ten unit
 * components. Their columns are copied into member vectors, and queued heals, damage, stuns and
 * special actions are applied. Then each active unit runs the callback for its AI state, and the
 * vectors are written back. Event handlers only queue work, which ProcessQueues applies at the
 * start of the following OnUpdate. Summons are created only after write-back. Terrain events are
 * the exception and build entities at once. Reset drops all queued work and the battle flags; it
 * runs on entity clear and on every update while the board graph is missing or unbuilt.
 */
#include "kv/board/BoardSystem.h"

#include "kv/board/AIData.h"
#include "kv/board/ActionPresets.h"
#include "kv/board/ActivateSpecialAction.h"
#include "kv/board/BoardGraph.h"
#include "kv/board/CharacterKilled.h"
#include "kv/board/CreateTerrain.h"
#include "kv/board/EffectsEvent.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/InflictHeal.h"
#include "kv/board/InflictStun.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/board/TempGridData.h"
#include "kv/board/TerrainData.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityEvents.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/physics/AABB.h"
#include "kv/physics/ConstForce.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/PhysicsTags.h"
#include "kv/board/TerrainTextures.h"
#include "kv/sprite/AssetTables.h"
#include "kv/sprite/EffectAnimations.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/UnitAnimations.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/WorldTransform.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

namespace KV {

using namespace COMPONENT;

namespace {

// The action byte that means no action. ChooseAction returns it when nothing qualifies, and
// ApplySpecialAction treats a unit whose CurrAction equals it as free.
constexpr std::uint8_t kNoAction = ToByte(ActionType::Invalid);
constexpr std::uint8_t kDeath = ToByte(ActionType::Death);
constexpr std::uint8_t kPlayer = ToByte(FractionType::Player);
constexpr std::uint8_t kEnemy = ToByte(FractionType::Enemy);

// The depth that keeps lower rows in front of higher ones.
float DepthOfRow(std::int32_t row) { return -0.6f - static_cast<float>(row) * 0.01f; }

// Copies the query's column of T into `values`, reusing its memory.
template <class T>
void CopyColumn(const EntityQuery& query, std::vector<T>& values)
{
    // Clearing first means a query without the column yields an empty vector rather than the
    // previous update's values. The vectors passed in are members, so their capacity carries over
    // between updates.
    values.clear();
    const std::int32_t column = query.ColumnOf(ComponentRegistry::IndexOf<T>());
    if (column < 0)
        return;
    // One pointer per matched entity, read in the query's order. OnUpdate relies on this order to
    // line the ten copied columns up by unit index.
    for (const void* pointer : query.componentArrays[static_cast<std::size_t>(column)])
        values.push_back(*std::launder(static_cast<const T*>(pointer)));
}

// Builds and publishes the event only when an event manager exists; with none, the effect or
// notice is dropped silently.
template <class E, class... Args>
void Publish(EventManager* events, Args&&... args)
{
    if (events != nullptr)
        events->Publish(EventManager::New<E>(std::forward<Args>(args)...));
}

// The follow effects of heals, hits and stuns.
struct FollowEffect {
    // The effect id, offset and scale are passed through unchanged to EffectsFollowEvent.
    std::uint8_t id;
    KMFLOAT3 offset;
    KMFLOAT3 scale;
};
// Heal and stun share an offset and scale, while the hit uses offset (8, -32) and a larger scale.
// Lifetimes come from callers: 0.75 times Speed for heals, 0.25 times Speed for hits, and the stun
// duration for stuns.
constexpr FollowEffect kHealEffect{5, {0.0f, 0.0f, 0.01f}, {200.0f, 200.0f, 1.0f}};
constexpr FollowEffect kHitEffect{1, {8.0f, -32.0f, 0.01f}, {256.0f, 256.0f, 1.0f}};
constexpr FollowEffect kStunEffect{12, {0.0f, 0.0f, 0.01f}, {200.0f, 200.0f, 1.0f}};

// Sends the unit's direction, position and entity with the effect's fixed offset and scale, plus a
// zero third vector.
void PublishFollowEffect(EventManager* events, const FollowEffect& effect, std::size_t unit, const UnitArrays& arrays,
                         float lifeTime)
{
    Publish<EVENT::EffectsFollowEvent>(events, effect.id, (*arrays.characterData)[unit].Direction,
                                       (*arrays.transform)[unit].position, lifeTime, effect.offset, effect.scale,
                                       KMFLOAT3{0.0f, 0.0f, 0.0f}, arrays.EntityOf(unit));
}

// Special actions by kind: who performs them and the list they get.
struct SpecialActionKind {
    // The event kind matched by FindSpecialAction. Kinds absent from the table are dropped as soon
    // as their event arrives.
    std::uint8_t kind;
    // When true, the event's argument is kept and later becomes the performer's SpecialTarget.
    // Otherwise the argument is stored as 0.
    bool keepsArgument;
    // fraction and classType select the performer: ApplySpecialAction gives the action to the
    // first free unit matching both.
    std::uint8_t fraction;
    std::uint8_t classType;
    // Builds the whole ActionList that replaces the performer's list.
    ActionList (*preset)();
};
constexpr SpecialActionKind kSpecialActions[] = {
    {0, false, kPlayer, ToByte(ClassType::Warrior), &RallyPreset},
    {1, false, kPlayer, ToByte(ClassType::Warrior), &TauntPreset},
    {2, true, kPlayer, ToByte(ClassType::Warrior), &StrikePreset},
    {3, true, kPlayer, ToByte(ClassType::CrossbowMan), &SnipePreset},
    {6, false, kEnemy, ToByte(ClassType::Healer), &SpecialSummonPreset},
};

// Linear search over the table; returns null for an unknown kind.
const SpecialActionKind* FindSpecialAction(std::uint8_t kind)
{
    for (const SpecialActionKind& entry : kSpecialActions)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

// Summoned enemies by class.
struct SummonedClass {
    // As SummonUnit passes them: yOffset goes to GridData, health, attacks and range to Stats,
    // frame counts to Movement, mass and restitution to PhyObjProperties, and the half sizes and
    // box offset to the AABB.
    float yOffset;
    float health, phyAtt, magAtt;
    std::int32_t range;
    std::int32_t moveFrames, attackFrames;
    KMFLOAT3 scale;
    float mass, restitution;
    float halfWidth, halfHeight;
    KMFLOAT3 boxOffset;
    // preset gives the class's normal action list. clips builds the frames copied into the
    // summoned unit's own sprite sheet.
    ActionList (*preset)();
    std::vector<SpriteClip> (*clips)();
};
// Indexed directly by the summon's class byte, so SummonUnit accepts only class bytes 0 to 3.
const SummonedClass kSummonedClasses[] = {
    {90.0f, 100.0f, 20.0f, 0.0f, 1, 8, 8, {300.0f, 300.0f, 1.0f}, 1.0f, 0.9f, 50.0f, 90.0f, {0.0f, -20.0f, 0.0f},
     &EnemyWarriorPreset, &BuildEnemyWarriorAnimations},
    {90.0f, 400.0f, 0.0f, 20.0f, 12, 8, 16, {300.0f, 300.0f, 1.0f}, 200.0f, 0.1f, 50.0f, 100.0f, {0.0f, 0.0f, 0.0f},
     &EnemyHealerPreset, &BuildEnemyHealerAnimations},
    {90.0f, 120.0f, 20.0f, 0.0f, 5, 8, 16, {350.0f, 315.0f, 1.0f}, 200.0f, 0.1f, 50.0f, 90.0f, {0.0f, -20.0f, 0.0f},
     &EnemyCrossbowManPreset, &BuildEnemyCrossbowManAnimations},
    {120.0f, 75.0f, 10.0f, 0.0f, 1, 4, 8, {400.0f, 400.0f, 1.0f}, 1.0f, 0.9f, 50.0f, 130.0f, {0.0f, -20.0f, 0.0f},
     &EnemyCavalryPreset, &BuildEnemyCavalryAnimations},
};

// Raised terrain by kind; kinds 4 and above take the last row.
enum class TerrainShape { Line, Block, Ring };
struct TerrainKind {
    std::uint8_t terrainType;
    TerrainShape shape;
    // lifeTime goes to the terrain entity's TempGridData, and alpha to its Renderer.
    float lifeTime;
    float alpha;
    // The effect published on each placed tile. It uses this direction and lifetime and is offset
    // from the tile centre and depth by the two offsets.
    std::uint8_t effectId;
    std::uint8_t effectDirection;
    float effectLife;
    float effectYOffset;
    float effectZOffset;
};
// Rows 1 and 2 draw with alpha 0 and get an animation in OnCreateTerrain. The line rows draw with
// alpha 1 and have no animation.
constexpr TerrainKind kTerrainKinds[] = {
    {ToByte(TerrainType::TempUnpassable), TerrainShape::Line, 10.0f, 1.0f, 10, 2, 1.0f, 50.0f, 0.01f},
    {ToByte(TerrainType::Damaging), TerrainShape::Block, 5.0f, 0.0f, 15, 4, 0.5f, 0.0f, 0.001f},
    {ToByte(TerrainType::DamagingAllies), TerrainShape::Ring, 5.0f, 0.0f, 17, 4, 0.5f, 0.0f, 0.001f},
    {ToByte(TerrainType::Slow), TerrainShape::Line, 10.0f, 1.0f, 10, 2, 1.0f, 50.0f, 0.01f},
    {6, TerrainShape::Line, 10.0f, 1.0f, 10, 2, 1.0f, 50.0f, 0.01f},
};

const TerrainKind& TerrainKindOf(std::int32_t kind)
{
    constexpr std::int32_t last = static_cast<std::int32_t>(std::size(kTerrainKinds)) - 1;
    // Any out-of-range kind, negative ones included, clamps to the last row; e.g. kind 9 gives row
    // 4.
    return kTerrainKinds[(kind < 0 || kind > last) ? last : kind];
}

std::vector<TileIndex> TilesOf(TerrainShape shape, std::int32_t x, std::int32_t y)
{
    // Line gives the column through y: (x, y-1), (x, y), (x, y+1). Block gives all nine tiles of
    // the 3x3 square, and Ring the eight around the centre. Both go by column, then row, starting
    // at (x-1, y-1); this order decides where a ring stops in OnCreateTerrain.
    std::vector<TileIndex> tiles;
    if (shape == TerrainShape::Line)
        return {{x, y - 1}, {x, y}, {x, y + 1}};
    for (std::int32_t dx = -1; dx <= 1; ++dx)
        for (std::int32_t dy = -1; dy <= 1; ++dy)
            if (shape == TerrainShape::Block || dx != 0 || dy != 0)
                tiles.emplace_back(x + dx, y + dy);
    return tiles;
}

} // namespace

// Rewrites the delays of the animation's sheet in the shared clip library as speed times the
// matching reference delay, so repeated calls never compound. E.g. speed 0.5 on a reference delay
// of 0.1 gives 0.05. Clips and frames beyond the shorter of the two lists keep their delays.
void ScaleClipDelays(float speed, SpriteSheetAnimation& animation, const std::vector<SpriteClip>& referenceClips)
{
    std::vector<SpriteClip>& clips = SpriteClipLibrary::Instance().GetClips(animation.spriteSheetId);
    const std::size_t clipCount = std::min(clips.size(), referenceClips.size());
    for (std::size_t i = 0; i < clipCount; ++i) {
        std::vector<SpriteFrame>& frames = clips[i].frames;
        const std::vector<SpriteFrame>& reference = referenceClips[i].frames;
        const std::size_t frameCount = std::min(frames.size(), reference.size());
        for (std::size_t k = 0; k < frameCount; ++k)
            frames[k].Delay = speed * reference[k].Delay;
    }
}

// stateCallbacks maps an AI state byte to the member run each update. animationSets holds
// reference clips keyed by ClassType * 256 + FractionType, the key UpdateSpeedChange builds; e.g.
// class 2 of fraction 1 gives 513.
BoardSystem::BoardSystem()
    : stateCallbacks{{ToByte(AIState::Normal), &BoardSystem::UpdateNormalUnit},
                     {ToByte(AIState::Stun), &BoardSystem::UpdateStunnedUnit},
                     {ToByte(AIState::Dead), &BoardSystem::UpdateDeadUnit}},
      animationSets{{0, BuildPlayerWarriorAnimations()},      {512, BuildPlayerCrossbowManAnimations()},
                    {1, BuildEnemyWarriorAnimations()},       {769, BuildEnemyCavalryAnimations()},
                    {513, BuildEnemyCrossbowManAnimations()}, {257, BuildEnemyHealerAnimations()}},
      actionTables(InstalledActionTables())
{
}

BoardSystem::~BoardSystem() = default;

// Registers the unit and terrain components, leaving TempGridData out of saves. It then builds the
// single query that every update reads, so an entity is updated only when it has all ten listed
// components.
void BoardSystem::OnCreate(std::uint32_t)
{
    entityManager->RegisterComponent<CharacterData>();
    entityManager->RegisterComponent<TerrainData>();
    entityManager->RegisterComponent<GridData>();
    entityManager->RegisterComponent<TempGridData>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<AIData>();
    entityManager->RegisterComponent<Stats>();
    entityManager->RegisterComponent<Movement>();
    entityManager->RegisterComponent<ActionList>();

    queries.push_back(EntityQuery{With<AIData>(), With<CharacterData>(), With<GridData>(), With<Stats>(),
                                  With<Movement>(), With<Transform>(), With<ActionList>(), With<Renderer>(),
                                  With<SpriteSheetAnimation>(), With<PhyObjProperties>()});

    // The board graph belongs to the pathfinding system, which is added to the world if absent.
    // Reset then starts the queues and flags empty.
    board = &world->GetOrAddSystem<PathfindingSystem>()->GetBoardGraph();
    Reset();

    // Without an event manager nothing is subscribed, so no event reaches this system's handlers.
    if (eventManager == nullptr)
        return;
    eventManager->Subscribe(this, &BoardSystem::OnCreateTerrain);
    eventManager->Subscribe(this, &BoardSystem::OnInflictDamage);
    eventManager->Subscribe(this, &BoardSystem::OnInflictHeal);
    eventManager->Subscribe(this, &BoardSystem::OnInflictStun);
    eventManager->Subscribe(this, &BoardSystem::OnActivateSpecialAction);
    eventManager->Subscribe(this, &BoardSystem::OnSummonEnemy);
    eventManager->Subscribe(this, &BoardSystem::OnEntityClear);
}

void BoardSystem::OnEntityClear(EVENT::EntityClearEvent*) { Reset(); }

void BoardSystem::Reset()
{
    pendingSpeedChanges.clear();
    pendingDamage.clear();
    pendingHeals.clear();
    pendingStuns.clear();
    stunTimers.clear();
    pendingSpecialActions.clear();
    pendingSummons.clear();
    allAlliesDead = false;
    allEnemiesDead = false;
    noPlayerDamage = false;
}

// Handlers only queue. ProcessQueues applies the entries at the start of an OnUpdate, and only
// while the board is built.
void BoardSystem::OnInflictDamage(EVENT::InflictDamage* event) { pendingDamage.push_back({event->target, event->amount}); }

void BoardSystem::OnInflictHeal(EVENT::InflictHeal* event) { pendingHeals.push_back({event->target, event->amount}); }

void BoardSystem::OnInflictStun(EVENT::InflictStun* event) { pendingStuns.push_back({event->target, event->duration}); }

// Unknown kinds are dropped here. For kinds that do not keep it, the argument is zeroed. The
// performer's fraction and class are copied in for ApplySpecialAction.
void BoardSystem::OnActivateSpecialAction(EVENT::ActivateSpecialAction* event)
{
    const SpecialActionKind* kind = FindSpecialAction(event->kind);
    if (kind == nullptr)
        return;
    pendingSpecialActions.push_back(
        {event->kind, kind->keepsArgument ? event->argument : 0, kind->fraction, kind->classType});
}

// The event is stored by value, so the queued summon does not depend on the event object.
void BoardSystem::OnSummonEnemy(EVENT::SummonEnemy* event) { pendingSummons.push_back(*event); }

// A direct call rather than a subscribed handler: it queues a speed change for ApplySpeedChanges.
void BoardSystem::OnSpeedChange(Entity entity, float speed, float duration)
{
    pendingSpeedChanges.push_back({entity, speed, duration});
}

void BoardSystem::OnUpdate()
{
    const float dt = static_cast<float>(GetDeltaTime());
    // Without a built board, queued work is discarded on every update rather than held until the
    // board exists.
    if (board == nullptr || !board->IsBuilt()) {
        Reset();
        return;
    }

    EntityQuery& query = queries.front();
    // Each column is copied in the query's entity order, so index i in every vector is the same
    // unit.
    CopyColumn(query, ais);
    CopyColumn(query, characters);
    CopyColumn(query, grids);
    CopyColumn(query, statsList);
    CopyColumn(query, movements);
    CopyColumn(query, transforms);
    CopyColumn(query, actionLists);
    CopyColumn(query, renderers);
    CopyColumn(query, animations);
    CopyColumn(query, physicsList);
    // The ids as they were copied: handlers that run during the callbacks may
    // create entities, after which the query has to be read afresh.
    const std::vector<Entity> units = query.GetEntities();
    // Bundles pointers to the copied columns, so action and condition callbacks index them by unit
    // position.
    UnitArrays arrays{&query,        &transforms, &characters, &grids,      &ais,        &statsList,
                      &movements,    &actionLists, &renderers, &animations, &physicsList};

    // Both flags start true and are cleared by any active unit of that fraction. A unit marked
    // dead still counts while its IsActive holds.
    allAlliesDead = true;
    allEnemiesDead = true;
    // Queued effects land before the state callbacks, so damage applied here reaches the health
    // check below in the same update.
    ProcessQueues(arrays);
    UpdateStunTimers(dt, arrays);
    // Once set, noPlayerDamage stays on until Reset; releasing the key does not clear it.
    if (heldKeys != nullptr && heldKeys(kNoPlayerDamageKey))
        noPlayerDamage = true;

    for (std::size_t i = 0; i < arrays.Count(); ++i) {
        if (!ais[i].IsActive)
            continue;
        if (characters[i].FractionType == kPlayer)
            allAlliesDead = false;
        else if (characters[i].FractionType == kEnemy)
            allEnemiesDead = false;
        // A unit at zero or less health turns Dead whatever its state, which also overrides a Stun
        // set earlier in this update.
        if (statsList[i].CurrentHealth <= 0.0f) {
            ais[i].IsDead = true;
            ais[i].state = ToByte(AIState::Dead);
        }
        // A state outside the table runs nothing.
        const auto callback = stateCallbacks.find(ais[i].state);
        if (callback != stateCallbacks.end())
            (this->*callback->second)(dt, i, arrays);
        // Depth is set after the callback, so a unit whose row changed is drawn at the new row's
        // depth.
        transforms[i].position.z = DepthOfRow(grids[i].YPos);
    }

    // Summons run only after write-back, so the entities they create cannot disturb the copied
    // columns.
    WriteBack(query, units);
    RunSummons();
}

void BoardSystem::WriteBack(EntityQuery& query, const std::vector<Entity>& units)
{
    // Re-reads the query. If its entities match the snapshot in content and order, the columns go
    // back in bulk.
    query.Reset();
    entityManager->RefreshQuery(query);
    if (query.GetEntities() == units) {
        query.SetComponents(ais);
        query.SetComponents(characters);
        query.SetComponents(grids);
        query.SetComponents(statsList);
        query.SetComponents(movements);
        query.SetComponents(transforms);
        query.SetComponents(actionLists);
        query.SetComponents(renderers);
        query.SetComponents(animations);
        query.SetComponents(physicsList);
        return;
    }
    // The unit set changed under the loop: write each unit by its id.
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Entity unit = units[i];
        if (!entityManager->IsAlive(unit))
            continue;
        entityManager->SetComponent(unit, ais[i]);
        entityManager->SetComponent(unit, characters[i]);
        entityManager->SetComponent(unit, grids[i]);
        entityManager->SetComponent(unit, statsList[i]);
        entityManager->SetComponent(unit, movements[i]);
        entityManager->SetComponent(unit, transforms[i]);
        entityManager->SetComponent(unit, actionLists[i]);
        entityManager->SetComponent(unit, renderers[i]);
        entityManager->SetComponent(unit, animations[i]);
        entityManager->SetComponent(unit, physicsList[i]);
    }
}

// Looks the callback up by action and the unit's class. The callback receives the shared arrays,
// the board, the entity manager, the command buffer and the event manager.
void BoardSystem::CallAction(const ActionCallbackTable* table, std::uint8_t action, std::size_t unit,
                             UnitArrays& arrays)
{
    // No entry, no call: a unit that chose nothing stays free and chooses again.
    const ActionCallback callback = FindAction(table, ActionKey(action, (*arrays.characterData)[unit].ClassType));
    if (callback != nullptr)
        callback(unit, &arrays, *board, *entityManager, commands, *eventManager);
}

void BoardSystem::UpdateNormalUnit(float dt, std::size_t unit, UnitArrays& arrays)
{
    AIData& ai = (*arrays.aiData)[unit];
    // While TotalTimer exceeds the elapsed time, the update callback runs; from the first update
    // where it does not, the end callback runs. E.g. TotalTimer 1.0 with dt 0.4 gives update at
    // 0.4 and 0.8, then end at 1.2.
    if (ai.IsInAction) {
        ai.ElapsedTime += dt;
        CallAction(ai.TotalTimer > ai.ElapsedTime ? actionTables.update : actionTables.end, ai.CurrAction, unit,
                   arrays);
    } else {
        // A free unit starts the first action ChooseAction allows. If none qualifies, nothing is
        // called.
        CallAction(actionTables.start, ChooseAction(unit, arrays), unit, arrays);
    }
    // Cooldowns tick on every normal update, whether or not an action is running.
    UpdateCooldowns(dt, unit, arrays);
}

// A stunned unit does nothing here; UpdateStunTimers returns it to Normal.
void BoardSystem::UpdateStunnedUnit(float, std::size_t, UnitArrays&) {}

void BoardSystem::UpdateDeadUnit(float dt, std::size_t unit, UnitArrays& arrays)
{
    AIData& ai = (*arrays.aiData)[unit];
    const Entity entity = arrays.EntityOf(unit);
    const ActionKey death(kDeath, (*arrays.characterData)[unit].ClassType);
    bool leaves = false;
    // First update as dead: the Death start callback runs, and Metrics and AABB are queued for
    // removal.
    if (ai.CurrAction != kDeath) {
        // A class without a Death action leaves at once; otherwise it would
        // stay on the board, dead, for good.
        leaves = FindAction(actionTables.start, death) == nullptr;
        CallAction(actionTables.start, kDeath, unit, arrays);
        commands.RemoveComponent<Metrics>(entity);
        commands.RemoveComponent<AABB>(entity);
    } else {
        // Later updates time the Death action like any other, and the end callback runs on the
        // update where the timer runs out.
        ai.ElapsedTime += dt;
        leaves = !(ai.TotalTimer > ai.ElapsedTime);
        CallAction(leaves ? actionTables.end : actionTables.update, kDeath, unit, arrays);
    }
    if (!leaves)
        return;
    // Removing AIData and the other unit components takes the entity out of the query, so it is
    // updated no more. Its Transform, Renderer and animation remain.
    commands.RemoveComponent<AIData>(entity);
    commands.RemoveComponent<CharacterData>(entity);
    commands.RemoveComponent<GridData>(entity);
    commands.RemoveComponent<Stats>(entity);
    commands.RemoveComponent<Movement>(entity);
    commands.RemoveComponent<ActionList>(entity);
    commands.RemoveComponent<PhyObjProperties>(entity);
}

// Scans the unit's list in order, so earlier entries win. It picks the first entry that is set,
// active and not cooling down, and whose condition exists and passes. An action with no condition
// registered for the class is never chosen.
std::uint8_t BoardSystem::ChooseAction(std::size_t unit, UnitArrays& arrays)
{
    const std::uint8_t classType = (*arrays.characterData)[unit].ClassType;
    for (const ActionListEntry& entry : (*arrays.actionList)[unit].Actions) {
        if (entry.action == kNoAction || !entry.active || entry.delayed)
            continue;
        const ActionCondition condition = FindCondition(actionTables.condition, ActionKey(entry.action, classType));
        if (condition != nullptr && condition(unit, &arrays, *board))
            return entry.action;
    }
    return kNoAction;
}

void BoardSystem::UpdateCooldowns(float dt, std::size_t unit, UnitArrays& arrays)
{
    // Delayed entries count down, and one whose timer is already at or below zero is freed on that
    // update. Freeing therefore comes one update after the timer crosses zero: e.g. timer 0.1 with
    // dt 0.16 gives -0.06, then the entry is freed on the next update.
    for (ActionListEntry& entry : (*arrays.actionList)[unit].Actions) {
        if (!entry.active || !entry.delayed)
            continue;
        if (entry.timer > 0.0f) {
            entry.timer -= dt;
        } else {
            entry.delayed = false;
            entry.timer = 0.0f;
        }
    }
}

// Returns the entity's position in the query order, limited to the copied column length, or -1
// when it is not a unit. Each lookup is a linear scan.
std::int64_t BoardSystem::FindUnit(Entity entity, const UnitArrays& arrays) const
{
    const std::vector<Entity>& ids = arrays.query->GetEntities();
    const std::size_t count = std::min(ids.size(), arrays.Count());
    for (std::size_t i = 0; i < count; ++i)
        if (ids[i] == entity)
            return static_cast<std::int64_t>(i);
    return -1;
}

void BoardSystem::ProcessQueues(UnitArrays& arrays)
{
    // Heals go before damage, so for a heal and a lethal hit in the same update the heal applies
    // first and the unit still dies. Stuns and special actions follow.
    ApplyHeals(arrays);
    ApplyDamage(arrays);
    ApplyStuns(arrays);
    ApplySpecialAction(arrays);
}

// Each list is taken whole before its entries are applied: a handler of the
// published effects may queue more, which then wait for the next update.
void BoardSystem::ApplyHeals(UnitArrays& arrays)
{
    std::vector<PendingHeal> heals;
    heals.swap(pendingHeals);
    for (const PendingHeal& heal : heals) {
        const std::int64_t found = FindUnit(heal.entity, arrays);
        if (found < 0)
            continue;
        const auto i = static_cast<std::size_t>(found);
        // The heal effect is shown even on a dead unit, whose health stays unchanged.
        PublishFollowEffect(eventManager, kHealEffect, i, arrays, (*arrays.movement)[i].Speed * 0.75f);
        Stats& stats = (*arrays.stats)[i];
        if ((*arrays.aiData)[i].IsDead)
            continue;
        // Capped at BaseHealth: a unit at 90 of 100 healed by 25 ends at 100.
        stats.CurrentHealth += static_cast<float>(heal.amount);
        if (stats.CurrentHealth > stats.BaseHealth)
            stats.CurrentHealth = stats.BaseHealth;
    }
}

void BoardSystem::ApplyDamage(UnitArrays& arrays)
{
    std::vector<PendingDamage> hits;
    hits.swap(pendingDamage);
    for (const PendingDamage& hit : hits) {
        const std::int64_t found = FindUnit(hit.entity, arrays);
        if (found < 0)
            continue;
        const auto i = static_cast<std::size_t>(found);
        // The hit effect appears for every found target, including one already down.
        PublishFollowEffect(eventManager, kHitEffect, i, arrays, (*arrays.movement)[i].Speed * 0.25f);
        Stats& stats = (*arrays.stats)[i];
        if (stats.CurrentHealth <= 0.0f)
            continue; // already down: no more damage, never reported twice
        const CharacterData& character = (*arrays.characterData)[i];
        // With noPlayerDamage set, only enemy-fraction units lose health, and units of every other
        // fraction ignore the hit.
        if (!noPlayerDamage || character.FractionType == kEnemy)
            stats.CurrentHealth -= static_cast<float>(hit.amount);
        // E.g. 10 health hit for 15 leaves -5, and the unit is marked dead. For an enemy,
        // CharacterKilled is published once, since later hits stop at the check above.
        if (stats.CurrentHealth <= 0.0f) {
            (*arrays.aiData)[i].IsDead = true;
            if (character.FractionType == kEnemy)
                Publish<EVENT::CharacterKilled>(eventManager, hit.entity, character.FractionType,
                                                character.ClassType);
        }
    }
}

void BoardSystem::ApplyStuns(UnitArrays& arrays)
{
    std::vector<PendingStun> stuns;
    stuns.swap(pendingStuns);
    for (const PendingStun& stun : stuns) {
        // Every stun adds its own timer, so stunning a unit twice leaves two timers, which
        // UpdateStunTimers ends one per update.
        for (std::size_t i = 0; i < arrays.Count(); ++i) {
            if (arrays.EntityOf(i) != stun.entity)
                continue;
            PublishFollowEffect(eventManager, kStunEffect, i, arrays, stun.duration);
            stunTimers.push_back({stun.entity, 0.0f, stun.duration});
            // The slide between tiles pauses where it is.
            if (entityManager->IsAlive(stun.entity) && entityManager->HasComponent<ConstForce>(stun.entity)) {
                ConstForce force = entityManager->GetComponent<ConstForce>(stun.entity);
                force.active = false;
                entityManager->SetComponent(stun.entity, force);
            }
            (*arrays.animation)[i].playing = false;
            (*arrays.aiData)[i].state = ToByte(AIState::Stun);
        }
    }
}

void BoardSystem::ApplySpecialAction(UnitArrays& arrays)
{
    // Takes the first queued special action that some free unit of the right fraction and class
    // can perform. Actions with no such unit stay queued for later updates.
    for (auto pending = pendingSpecialActions.begin(); pending != pendingSpecialActions.end(); ++pending) {
        for (std::size_t i = 0; i < arrays.Count(); ++i) {
            const CharacterData& character = (*arrays.characterData)[i];
            if ((*arrays.aiData)[i].CurrAction != kNoAction || character.FractionType != pending->fraction ||
                character.ClassType != pending->classType)
                continue;
            if (const SpecialActionKind* kind = FindSpecialAction(pending->kind)) {
                (*arrays.actionList)[i] = kind->preset();
                if (kind->keepsArgument)
                    (*arrays.aiData)[i].SpecialTarget = Entity::FromValue(pending->argument);
            }
            // Returning right after erase means the invalidated iterator is never advanced.
            pendingSpecialActions.erase(pending);
            return; // one special action per update
        }
    }
}

void BoardSystem::UpdateStunTimers(float dt, UnitArrays& arrays)
{
    // Timers before the first expired one receive this update's dt. Those after it gain no time
    // this update.
    auto timer = stunTimers.begin();
    for (; timer != stunTimers.end(); ++timer) {
        timer->elapsed += dt;
        if (timer->elapsed >= timer->duration)
            break; // one stun ends per update; the later timers wait
    }
    if (timer == stunTimers.end())
        return;
    const Entity entity = timer->entity;
    for (std::size_t i = 0; i < arrays.Count(); ++i) {
        if (arrays.EntityOf(i) != entity)
            continue;
        if (entityManager->IsAlive(entity) && entityManager->HasComponent<ConstForce>(entity)) {
            ConstForce force = entityManager->GetComponent<ConstForce>(entity);
            force.active = true;
            entityManager->SetComponent(entity, force);
        }
        (*arrays.animation)[i].playing = true;
        AIData& ai = (*arrays.aiData)[i];
        // A unit that died while stunned stays Dead; any other unit returns to Normal. In both
        // cases the slide and animation resume.
        if (ai.state != ToByte(AIState::Dead))
            ai.state = ToByte(AIState::Normal);
    }
    stunTimers.erase(timer);
}

void BoardSystem::ApplySpeedChanges(UnitArrays& arrays)
{
    // Changes for entities that are not units are dropped. Clearing HasChangedAnimationTime makes
    // UpdateSpeedChange rescale the clips to the new speed.
    for (const PendingSpeedChange& change : pendingSpeedChanges) {
        const std::int64_t found = FindUnit(change.entity, arrays);
        if (found < 0)
            continue;
        Movement& movement = (*arrays.movement)[static_cast<std::size_t>(found)];
        movement.Speed = change.speed;
        movement.SpeedChangeTimer = change.duration;
        movement.ElapsedTime = 0.0f;
        movement.HasChangedAnimationTime = false;
    }
    pendingSpeedChanges.clear();
}

// While SpeedChangeTimer is positive, the clips are scaled once to Speed and time is counted. Once
// time runs out, the next call restores Base_speed, rescales and sets the timer to -1, and later
// calls do nothing until a new change. E.g. speed 0.5 for 3 s halves the delays at once and
// returns them to base on the first call after 3 s.
void BoardSystem::UpdateSpeedChange(std::size_t unit, float dt, UnitArrays& arrays)
{
    Movement& movement = (*arrays.movement)[unit];
    const CharacterData& character = (*arrays.characterData)[unit];
    // A kind without reference clips keeps its delays.
    const auto reference = animationSets.find(static_cast<std::uint16_t>(character.ClassType * 256 +
                                                                          character.FractionType));
    const auto scale = [&] {
        if (reference != animationSets.end())
            ScaleClipDelays(movement.Speed, (*arrays.animation)[unit], reference->second);
    };
    if (movement.SpeedChangeTimer > 0.0f) {
        movement.ElapsedTime += dt;
        if (!movement.HasChangedAnimationTime) {
            scale();
            movement.HasChangedAnimationTime = true;
        }
        if (movement.ElapsedTime >= movement.SpeedChangeTimer) {
            movement.SpeedChangeTimer = 0.0f;
            movement.HasChangedAnimationTime = false;
        }
    } else if (!movement.HasChangedAnimationTime) {
        movement.SpeedChangeTimer = -1.0f;
        movement.Speed = movement.Base_speed;
        scale();
        movement.HasChangedAnimationTime = true;
    }
}

void BoardSystem::RunSummons()
{
    // Summoning publishes effects whose handlers may queue more summons.
    for (std::size_t i = 0; i < pendingSummons.size(); ++i) {
        const EVENT::SummonEnemy summon = pendingSummons[i];
        SummonUnit(summon.classType, summon.column, summon.row, summon.effectId, summon.preset != 0);
    }
    pendingSummons.clear();
}

void BoardSystem::SummonUnit(std::uint8_t classType, std::int32_t column, std::int32_t row, std::uint8_t effectId,
                             bool preset)
{
    // A summon with no board or a missing tile is dropped without a message, while an unknown
    // class is reported and dropped.
    if (board == nullptr || board->FindTile(column, row) == nullptr)
        return;
    if (classType >= std::size(kSummonedClasses)) {
        std::printf("BoardSystem: no enemy class %u to summon on tile (%d, %d)\n", static_cast<unsigned>(classType),
                    column, row);
        return;
    }
    const SummonedClass& kind = kSummonedClasses[classType];
    const KMFLOAT2 centre = board->TileToWorld(column, row);
    // The tile is marked as held by the enemy fraction before the entity exists.
    board->SetOccupant(column, row, kEnemy, 1);

    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    SpriteSheetAnimation animation;
    // Every summoned unit gets its own sheet, so ScaleClipDelays on it changes no other unit's
    // clips.
    animation.spriteSheetId = library.CreateSheet();
    for (const SpriteClip& clip : kind.clips())
        library.AddClip(animation.spriteSheetId, clip);
    animation.SetCurrentClip(AnimationStateNames[{AnimationState::Idle, ToByte(Direction::Left)}]);
    animation.currentFrame = 0;
    animation.elapsed = 0.0f;
    animation.playing = true;

    const std::string texture(CharacterTexturePaths[kEnemy][{classType, ToByte(ActionType::Idle)}]);
    // The sprite sits 90 above the tile centre at row-0 depth; OnUpdate sets z from the grid row
    // on each update.
    const KMFLOAT3 position{centre.x, centre.y + 90.0f, -0.6f};
    // With preset set, the new unit gets IdlePreset instead of its class's action list.
    entityManager->CreateEntity(
        Transform(position, {0.0f, 0.0f, 0.0f}, kind.scale), WorldTransform(), LocalToWorld(),
        Renderer(texture, 1.0f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                 Renderer::Triangles, true),
        animation, TAG::PhyNonStaticObj(), PhyObjProperties(kind.mass, kind.restitution, 2, false), Metrics(),
        AABB(kind.halfWidth, kind.halfHeight, kind.boxOffset), CharacterData(classType),
        GridData(column, row, 0.0f, kind.yOffset),
        AIData(0.5f), Stats(kind.health, kind.phyAtt, kind.magAtt, 10.0f, kind.range, 0.25f),
        Movement(kind.moveFrames, kind.attackFrames), preset ? IdlePreset() : kind.preset());

    Publish<EVENT::EffectsEvent>(eventManager, effectId, std::uint8_t{2}, position, 1.0f,
                                 KMFLOAT3{200.0f, 200.0f, 1.0f});
}

// Acts at once rather than queueing. For each tile of the kind's shape, it skips missing,
// Unpassable and type-6 tiles, and for line kinds any tile holding a unit. It then sets the tile's
// terrain and weight, creates a timed terrain entity and publishes the kind's effect.
void BoardSystem::OnCreateTerrain(EVENT::CreateTerrain* event)
{
    if (board == nullptr)
        return;
    const TerrainKind& kind = TerrainKindOf(event->kind);
    const KMFLOAT3 tileSize = board->GetTileSize();
    const bool line = kind.shape == TerrainShape::Line;
    const std::string texture(TerrainTextureTable[event->kind]);

    for (const auto& [column, row] : TilesOf(kind.shape, event->column, event->row)) {
        const BoardNode* node = board->FindTile(column, row);
        bool rejected = node == nullptr || node->TerrainType == ToByte(TerrainType::Unpassable) ||
                        node->TerrainType == 6;
        if (!rejected && line && node->FractionType != ToByte(FractionType::NoFraction))
            rejected = true; // a wall is never raised under a unit
        if (rejected) {
            // Ring tiles placed before the rejected one stay; e.g. if (x-1, y) is rejected, only
            // (x-1, y-1) was placed.
            if (kind.shape == TerrainShape::Ring)
                return; // the ring stops at its first rejected tile
            continue;
        }
        // Walkable terrain raised on a standing wall sets the tile's weight
        // and burns there, but the tile keeps the wall's type and stays
        // blocked; it passes to the new terrain when the wall ends.
        const bool onWall = node->TerrainType == ToByte(TerrainType::TempUnpassable) &&
                            kind.terrainType != ToByte(TerrainType::Unpassable) &&
                            kind.terrainType != ToByte(TerrainType::TempUnpassable);
        board->SetTerrain(column, row, onWall ? node->TerrainType : kind.terrainType, event->weight, 1);

        const KMFLOAT2 centre = board->TileToWorld(column, row);
        // Non-line terrain sits 0.001 behind its row depth: row 3 gives -0.63 for a line and
        // -0.631 otherwise.
        const float z = DepthOfRow(row) - (line ? 0.0f : 0.001f);
        // Line sprites cover one tile. The others span 1.5 tiles wide and 2 high, matching the
        // effect scale below.
        const KMFLOAT3 scale = line ? KMFLOAT3{tileSize.x, tileSize.y, 1.0f}
                                    : KMFLOAT3{tileSize.x * 1.5f, tileSize.y * 2.0f, 1.0f};
        const Transform transform({centre.x, centre.y, z}, {0.0f, 0.0f, 0.0f}, scale);
        const Renderer renderer(texture, kind.alpha, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader,
                                "Sprite", Renderer::Triangles, true);
        // Line terrain has no animation; Block gets the fire loop and Ring the spike animation.
        if (line) {
            entityManager->CreateEntity(transform, WorldTransform(), LocalToWorld(), renderer,
                                        TerrainData(kind.terrainType), TempGridData(kind.lifeTime),
                                        GridData(column, row, 0.0f, 0.0f));
        } else {
            const SpriteSheetAnimation animation = kind.shape == TerrainShape::Block
                                                       ? CreateFireGroundLoopAnimation()
                                                       : CreateSpikeAnimation(4);
            entityManager->CreateEntity(transform, WorldTransform(), LocalToWorld(), renderer,
                                        TerrainData(kind.terrainType), GridData(column, row, 0.0f, 0.0f),
                                        TempGridData(kind.lifeTime), animation);
        }
        Publish<EVENT::EffectsEvent>(eventManager, kind.effectId, kind.effectDirection,
                                     KMFLOAT3{centre.x, centre.y + kind.effectYOffset, z + kind.effectZOffset},
                                     kind.effectLife, KMFLOAT3{tileSize.x * 1.5f, tileSize.y * 2.0f, 1.0f});
    }
}

} // namespace KV
