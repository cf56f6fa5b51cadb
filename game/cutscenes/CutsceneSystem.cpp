/*
 * Runs the level's cutscene script as a small state machine. OnUpdate waits for a built board and
 * a CutsceneData entity, starts the level's script on the first such update, and after that calls
 * RunStep with the frame time. RunStep copies the unit and camera components into member vectors
 * and wraps them in a CutsceneContext. It then moves the current step between two states:
 * untriggered, where its stepKinds test checks the wait or the recorded kills, and triggered,
 * where enter, update and exit run. Every copied component is written back at the end, whatever
 * the step did.
 */
#include "game/cutscenes/CutsceneSystem.h"

#include "game/cutscenes/CutsceneContext.h"
#include "game/cutscenes/CutsceneData.h"
#include "game/cutscenes/CutsceneScripts.h"
#include "game/cutscenes/RegisterComponentOnce.h"

#include "kv/board/BoardGraph.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CharacterKilled.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/CameraTags.h"
#include "kv/transform/WorldTransform.h"

namespace KV {

using namespace COMPONENT;

// Maps each trigger byte to its test. A step whose kind has no entry is never triggered and holds
// the script at that step.
CutsceneSystem::CutsceneSystem()
{
    stepKinds[static_cast<std::uint8_t>(CutsceneTrigger::Immediate)] = &CutsceneSystem::StepImmediate;
    stepKinds[static_cast<std::uint8_t>(CutsceneTrigger::WaitTime)] = &CutsceneSystem::StepWaitTime;
    stepKinds[static_cast<std::uint8_t>(CutsceneTrigger::WaitKillCount)] = &CutsceneSystem::StepWaitKillCount;
    stepKinds[static_cast<std::uint8_t>(CutsceneTrigger::WaitKill)] = &CutsceneSystem::StepWaitKill;
}

void CutsceneSystem::OnCreate(std::uint32_t /*capacity*/)
{
    RegisterComponentOnce<CutsceneData>(*entityManager);
    queries.clear();
    // The push order must match the Query enum (Units, Data, Cameras) because the queries are read
    // back by index.
    queries.push_back(EntityQuery{With<AIData>(), With<CharacterData>(), With<GridData>(), With<Stats>(),
                                  With<Movement>(), With<Transform>(), With<ActionList>(), With<Renderer>(),
                                  With<SpriteSheetAnimation>(), With<PhyObjProperties>()});
    queries.push_back(EntityQuery{With<CutsceneData>()});
    queries.push_back(
        EntityQuery{With<Camera>(), With<Transform>(), With<WorldTransform>(), Without<TAG::EditorCamera>()});
    // Without a world the board stays null and OnUpdate does nothing.
    board = world ? world->GetSystem<BoardSystem>() : nullptr;
    eventManager->Subscribe(this, &CutsceneSystem::OnCharacterKilled);
    group = 0;
    stepIndex = 0;
}

void CutsceneSystem::OnCharacterKilled(EVENT::CharacterKilled* event)
{
    // Every kill of any side is recorded; the trigger tests decide when the list is cleared.
    kills.push_back({event->entity, event->FractionType, event->ClassType});
}

void CutsceneSystem::StepImmediate(CutsceneSystem& runner, float, CutsceneContext&, CutsceneStep& step)
{
    // Fires on its first check and drops any kills made earlier.
    step.triggered = true;
    runner.kills.clear();
}

void CutsceneSystem::StepWaitTime(CutsceneSystem& runner, float dt, CutsceneContext&, CutsceneStep& step)
{
    step.waitTime -= dt;
    if (step.waitTime <= 0.0f)
        step.triggered = true;
    // Only kills made after the wait count for the steps that follow.
    runner.kills.clear();
}

void CutsceneSystem::StepWaitKillCount(CutsceneSystem& runner, float, CutsceneContext&, CutsceneStep& step)
{
    // Compared as unsigned: a count of 0 is met at once, a negative one never.
    if (runner.kills.size() >= static_cast<std::size_t>(step.killCount)) {
        step.triggered = true;
        runner.kills.clear();
    }
}

void CutsceneSystem::StepWaitKill(CutsceneSystem& runner, float, CutsceneContext&, CutsceneStep& step)
{
    // The list is cleared on every check, matched or not, so each kill is looked at once, in the
    // update after it is recorded.
    for (const CutsceneKill& kill : runner.kills) {
        if (kill.fraction == step.killFraction && kill.classType == step.killClass) {
            step.triggered = true;
            break;
        }
    }
    runner.kills.clear();
}

void CutsceneSystem::SwitchCardPlay(bool on)
{
    // Does nothing when no lookup was set through SetCardPlaySystem, when there is no world, or
    // when the lookup finds no system.
    if (!cardPlay || !world)
        return;
    if (ComponentSystemBase* system = cardPlay(*world)) {
        if (on)
            system->Enable();
        else
            system->Disable();
    }
}

void CutsceneSystem::StartScript(std::int32_t level)
{
    stepIndex = 0;
    // A level without a script plays nothing: no step of an earlier script may
    // run on this board.
    const Script* script = CutsceneScript(level);
    // The table is copied because steps change their triggered flag, waitTime and state while
    // running. Clearing kills keeps kills made before the start from counting toward the first
    // trigger.
    steps = script ? *script : Script{};
    kills.clear();
}

void CutsceneSystem::OnUpdate()
{
    if (!board || !board->GetBoard().IsBuilt())
        return;
    EntityQuery& data = queries[Data];
    if (data.GetEntities().empty())
        return;

    std::vector<CutsceneData> scripts = data.GetComponents<CutsceneData>();
    // Only the first CutsceneData entity drives the script. hasGameStarted lives on that
    // component, so a fresh one with it false starts the script again.
    if (!scripts.front().hasGameStarted) {
        scripts.front().hasGameStarted = true;
        StartScript(scripts.front().level);
        data.SetComponents(scripts);
        return; // the first trigger is looked at in the next update
    }
    RunStep(static_cast<float>(GetDeltaTime()));
}

template <class T>
void CutsceneSystem::WriteBack(Entity entity, const std::vector<T>& values, std::size_t i)
{
    // An index past a shorter vector is skipped rather than read.
    if (i < values.size())
        entityManager->SetComponent<T>(entity, values[i]);
}

void CutsceneSystem::RunStep(float dt)
{
    EntityQuery& units = queries[Units];
    EntityQuery& cameraQuery = queries[Cameras];
    unitIds = units.GetEntities();
    cameraIds = cameraQuery.GetEntities();
    cameras = cameraQuery.GetComponents<Camera>();
    cameraTransforms = cameraQuery.GetComponents<Transform>();
    transforms = units.GetComponents<Transform>();
    characters = units.GetComponents<CharacterData>();
    grids = units.GetComponents<GridData>();
    ais = units.GetComponents<AIData>();
    statsList = units.GetComponents<Stats>();
    movements = units.GetComponents<Movement>();
    actionLists = units.GetComponents<ActionList>();
    renderers = units.GetComponents<Renderer>();
    animations = units.GetComponents<SpriteSheetAnimation>();
    physicsList = units.GetComponents<PhyObjProperties>();

    CutsceneContext ctx{unitIds, transforms, characters, grids,      ais,
                        statsList,           movements,  actionLists, renderers, animations,
                        physicsList};
    // Only the first camera found is given to the steps; with none, the two pointers are left
    // unset.
    if (!cameras.empty() && !cameraTransforms.empty()) {
        ctx.camera = &cameras.front();
        ctx.cameraTransform = &cameraTransforms.front();
    }
    ctx.boardSystem = board;

    // An index past the table or an unused step means the script is over: nothing runs, and card
    // play is left as it is.
    if (stepIndex >= 0 && static_cast<std::size_t>(stepIndex) < steps.size() &&
        steps[static_cast<std::size_t>(stepIndex)].used) {
        CutsceneStep& step = steps[static_cast<std::size_t>(stepIndex)];
        BoardGraph& graph = board->GetBoard();
        if (step.triggered) {
            // elapsed grows before the check, so onUpdate first runs on the update after onEnter
            // and sees elapsed equal to that frame's dt. The update that crosses duration calls
            // onExit instead of onUpdate.
            step.state.elapsed += dt;
            if (step.state.elapsed >= step.state.duration) {
                if (step.onExit)
                    step.onExit(dt, ctx, graph, step.state, *entityManager, commands, *eventManager);
                ++stepIndex;
                // Card play comes back at each phase end, and the next step's trigger is first
                // tested on the following update.
                SwitchCardPlay(true);
            } else if (step.onUpdate) {
                step.onUpdate(dt, ctx, graph, step.state, *entityManager, commands, *eventManager);
            }
        } else {
            const auto kind = stepKinds.find(step.kind);
            if (kind != stepKinds.end() && kind->second)
                kind->second(*this, dt, ctx, step);
            // Enter runs in the same update as the trigger, after card play is switched off.
            if (step.triggered) {
                SwitchCardPlay(false);
                if (step.onEnter)
                    step.onEnter(dt, ctx, graph, step.state, *entityManager, commands, *eventManager);
            }
        }
    }

    // Written back by id: the step's events may have created or removed
    // entities (summons, the boss bar, the overlay), which leaves the query's
    // component pointers behind.
    for (std::size_t i = 0; i < unitIds.size(); ++i) {
        const Entity unit = unitIds[i];
        if (!entityManager->IsAlive(unit))
            continue;
        WriteBack(unit, ais, i);
        WriteBack(unit, characters, i);
        WriteBack(unit, grids, i);
        WriteBack(unit, statsList, i);
        WriteBack(unit, movements, i);
        WriteBack(unit, transforms, i);
        WriteBack(unit, actionLists, i);
        WriteBack(unit, renderers, i);
        WriteBack(unit, animations, i);
        WriteBack(unit, physicsList, i);
    }
    for (std::size_t i = 0; i < cameraIds.size(); ++i) {
        if (!entityManager->IsAlive(cameraIds[i]))
            continue;
        WriteBack(cameraIds[i], cameras, i);
        WriteBack(cameraIds[i], cameraTransforms, i);
    }
}

} // namespace KV
