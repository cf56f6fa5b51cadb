/*
 * Holds the cutscene tables of levels 0 to 2 and the step functions they name. A table is a fixed
 * array of steps built by AfterTime, AfterKills and AfterKillOf, and CutsceneScript hands its
 * address to the runner. The runner calls a step's enter once, its update on every later frame and
 * its exit when elapsed reaches duration. The functions work on the unit component copies in
 * CutsceneContext and keep their progress only in the step's timer and stage, which count down and
 * are jumped to marker values that select the next branch. The pause, walk-in and reveal exits
 * publish CutsceneEnd, and the walk-in and reveal exits also give units back their class action
 * lists.
 */
#include "game/cutscenes/CutsceneScripts.h"

#include "game/cutscenes/CutsceneContext.h"
#include "game/events/BossIntroStart.h"
#include "game/events/CamShake.h"
#include "game/events/CutsceneEnd.h"
#include "game/events/CutsceneStart.h"
#include "game/events/OnBossEnd.h"
#include "game/events/OnBossStart.h"

#include "kv/app/Input.h"
#include "kv/audio/AudioEvents.h"
#include "kv/board/ActionPresets.h"
#include "kv/board/ActivateSpecialAction.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/EffectsEvent.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/UnitTypes.h"
#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/ConstForce.h"
#include "kv/render/FollowComponent.h"
#include "kv/sprite/AssetTables.h"

#include <string>

namespace KV {

using namespace COMPONENT;

namespace {

// Side and class codes in the byte form stored in CharacterData, so they compare directly against
// its fields.
constexpr std::uint8_t kPlayer = ToByte(FractionType::Player);
constexpr std::uint8_t kEnemy = ToByte(FractionType::Enemy);
constexpr std::uint8_t kImpaler = ToByte(ClassType::Impaler);
// Button mask handed to the mouse snapshot in WalkInUpdate.
constexpr std::uint64_t kLeftButton = 1;
// Effect ids passed on unchanged to SummonUnit and to EffectsEvent.
constexpr std::uint8_t kSummonEffect = 13;
constexpr std::uint8_t kBossDeathEffect = 14;

// Builds a list whose first entry is the given action aimed at the closest target, not delayed and
// with no timer; every other entry keeps ActionList's defaults.
ActionList ListWithFirst(std::uint8_t action)
{
    ActionList list;
    list.Actions[0] = ActionListEntry(action, ToByte(TargetFilter::Closest), true, false, 0.0f);
    return list;
}

ActionList BossPreset()
{
    // The three specials start on their cooldown, as the healer's summon does.
    ActionList list;
    const std::uint8_t closest = ToByte(TargetFilter::Closest);
    list.Actions[0] = ActionListEntry(ToByte(ActionType::RainOfSpears), closest, true, true, 10.0f);
    list.Actions[1] = ActionListEntry(ToByte(ActionType::TripleStab), closest, true, true, 10.0f);
    list.Actions[2] = ActionListEntry(ToByte(ActionType::FloorSpike), closest, true, true, 10.0f);
    // After the three specials come a plain attack on a random target, then closing in on the
    // closest, then idling with no target.
    list.Actions[3] = ActionListEntry(ToByte(ActionType::Attack), ToByte(TargetFilter::Random), true, false, 0.0f);
    list.Actions[4] = ActionListEntry(ToByte(ActionType::MoveToTarget), closest, true, false, 0.0f);
    list.Actions[5] = ActionListEntry(ToByte(ActionType::Idle), ToByte(TargetFilter::Invalid), true, false, 0.0f);
    return list;
}

// Takes the stock enemy healer list and puts its first action behind a 10 s delay, matching the
// boss's specials.
ActionList HealerPreset()
{
    ActionList list = EnemyHealerPreset();
    list.Actions[0].delayed = true;
    list.Actions[0].timer = 10.0f;
    return list;
}

// Builds an event of type E from the arguments and hands it to the event manager in one call.
template <class E, class... Args>
void Publish(EventManager& events, Args&&... args)
{
    events.Publish(EventManager::New<E>(std::forward<Args>(args)...));
}

void PlaySound(EventManager& events, const char* name)
{
    // The sound is not tied to any entity, so a default Entity goes with it.
    Publish<EVENT::SFXPlayEvent>(events, std::string(name), Entity{});
}

// Installs the idle-only list and clears the unit's AI progress, so no action left running carries
// on into the cutscene; IsActive and IsDead keep their values.
void ResetUnitToIdle(CutsceneContext& ctx, std::size_t i)
{
    ctx.actionLists[i] = CutsceneIdleActions();
    AIData& ai = ctx.aiData[i];
    ai.PrevAction = ToByte(ActionType::Invalid);
    ai.CurrAction = ToByte(ActionType::Idle);
    ai.IsInAction = false;
    ai.TotalTimer = 0.0f;
    ai.ElapsedTime = 0.0f;
}

void ResetAllToIdle(CutsceneContext& ctx)
{
    for (std::size_t i = 0; i < ctx.units.size(); ++i)
        ResetUnitToIdle(ctx, i);
}

// Each unit whose class DefaultClassActions knows gets that class's list; for any other class the
// false result is ignored and the list set earlier (idle in the scripts) stays.
void RestoreClassActions(CutsceneContext& ctx)
{
    for (std::size_t i = 0; i < ctx.units.size(); ++i)
        DefaultClassActions(ctx.characterData[i].ClassType, ctx.actionLists[i]);
}

// Moves the camera's attention: `toward` side gains the follow tag, the other
// loses it. Dead units of the enemy side are skipped when aliveOnly.
void Follow(CutsceneContext& ctx, CommandBuffer& commands, bool towardEnemies, bool aliveOnly)
{
    for (std::size_t i = 0; i < ctx.units.size(); ++i) {
        const std::uint8_t fraction = ctx.characterData[i].FractionType;
        const bool counted = !aliveOnly || !ctx.aiData[i].IsDead;
        // Player units are switched every time, alive or not; units on any side other than player
        // or enemy are never touched.
        if (fraction == kPlayer) {
            if (towardEnemies)
                commands.RemoveComponent<FollowComponent>(ctx.units[i]);
            else
                commands.AddComponent<FollowComponent>(ctx.units[i]);
        } else if (fraction == kEnemy && counted) {
            if (towardEnemies)
                commands.AddComponent<FollowComponent>(ctx.units[i]);
            else
                commands.RemoveComponent<FollowComponent>(ctx.units[i]);
        }
    }
}

// Shared by both boss-death enters. Timer 5 is the delay BossDeathUpdate waits before the
// explosions. Every unit not on the enemy side goes idle and loses the follow tag, units of the
// named boss class gain it, and every other enemy is sent an InflictDamage of 100000.
void BossDeathEnter(std::uint8_t bossClass, CutsceneContext& ctx, CutsceneStepState& state, CommandBuffer& commands,
                    EventManager& events)
{
    state.timer = 5.0f;
    Publish<OnBossEnd>(events);
    Publish<CutsceneStart>(events);
    for (std::size_t i = 0; i < ctx.units.size(); ++i) {
        const CharacterData& character = ctx.characterData[i];
        if (character.FractionType != kEnemy) {
            ResetUnitToIdle(ctx, i);
            commands.RemoveComponent<FollowComponent>(ctx.units[i]);
        } else if (character.ClassType == bossClass) {
            // The boss's death action runs 10 s from now.
            ctx.aiData[i].TotalTimer = 10.0f;
            ctx.aiData[i].ElapsedTime = 0.0f;
            commands.AddComponent<FollowComponent>(ctx.units[i]);
        } else {
            Publish<EVENT::InflictDamage>(events, ctx.units[i], 100000);
        }
    }
    PlaySound(events, "BossDeath");
}

// One row of the level 1 reinforcement table, read by Level1RevealUpdate: while stage is above
// `above`, a unit of classType is summoned at column and row, then timer and stage take the row's
// values.
struct Summon {
    float above; // the row runs while stage is above this
    std::uint8_t classType;
    std::int32_t column;
    std::int32_t row;
    float timer;
    float stage;
};

// Each row's stage lies below its own threshold but above the next row's, so the rows run in
// order, one per timer expiry: stage 98 passes 97 and becomes 96, which passes 95, and so on down
// to 90, which passes 89. The last row sets timer 23 and stage 120, which moves Level1RevealUpdate
// on to its camera return.
constexpr Summon kReinforcements[] = {
    {97.0f, 0, 26, 6, 0.375f, 96.0f}, {95.0f, 0, 26, 4, 0.375f, 94.0f}, {93.0f, 2, 29, 7, 0.375f, 92.0f},
    {91.0f, 2, 29, 3, 0.375f, 90.0f}, {89.0f, 3, 28, 5, 23.0f, 120.0f},
};

// Sets what all three builders share. used must be true, because the runner stops at the first
// step without it; the array entries no builder fills stay default and so end the script.
CutsceneStep Step(CutsceneTrigger kind, float duration, CutsceneStepFn enter, CutsceneStepFn update,
                  CutsceneStepFn exit)
{
    CutsceneStep step;
    step.kind = static_cast<std::uint8_t>(kind);
    step.onEnter = enter;
    step.onUpdate = update;
    step.onExit = exit;
    step.state.duration = duration;
    step.used = true;
    return step;
}

CutsceneStep AfterTime(float wait, float duration, CutsceneStepFn enter, CutsceneStepFn update, CutsceneStepFn exit)
{
    CutsceneStep step = Step(CutsceneTrigger::WaitTime, duration, enter, update, exit);
    step.waitTime = wait;
    return step;
}

// Fires once the runner holds count kill notifications of any side since its kill list was last
// cleared.
CutsceneStep AfterKills(std::int32_t count, float duration, CutsceneStepFn enter, CutsceneStepFn update,
                        CutsceneStepFn exit)
{
    CutsceneStep step = Step(CutsceneTrigger::WaitKillCount, duration, enter, update, exit);
    step.killCount = count;
    return step;
}

// Fires on a recorded kill whose side and class both match.
CutsceneStep AfterKillOf(std::uint8_t fraction, std::uint8_t classType, float duration, CutsceneStepFn enter,
                         CutsceneStepFn update, CutsceneStepFn exit)
{
    CutsceneStep step = Step(CutsceneTrigger::WaitKill, duration, enter, update, exit);
    step.killFraction = fraction;
    step.killClass = classType;
    return step;
}

using namespace Cutscene;

// Table entries not listed stay default with used false, so each script is just its listed steps.
// Level 0 only pauses: after 0.12 s, a 4 s phase opens and closes the cutscene.
const CutsceneSystem::Script kLevel0{{
    AfterTime(0.12f, 4.0f, &PausePhaseEnter, &PausePhaseUpdate, &PausePhaseExit),
}};

// Level 1 runs the walk-in after 0.12 s, the 10 s reveal after 7 kills, then the boss-death phase
// once an enemy healer dies.
const CutsceneSystem::Script kLevel1{{
    AfterTime(0.12f, 4.0f, &WalkInEnter, &WalkInUpdate, &WalkInExit),
    AfterKills(7, 10.0f, &Level1RevealEnter, &Level1RevealUpdate, &RevealExit),
    AfterKillOf(kEnemy, ToByte(ClassType::Healer), 10.0f, &BossDeathEnterHealer, &BossDeathUpdate, &BossDeathExit),
}};

// Level 2 has the same shape with a 5 s walk-in, 8 kills and the enemy impaler as the boss.
const CutsceneSystem::Script kLevel2{{
    AfterTime(0.12f, 5.0f, &WalkInEnter, &WalkInUpdate, &WalkInExit),
    AfterKills(8, 10.0f, &Level2RevealEnter, &Level2RevealUpdate, &RevealExit),
    AfterKillOf(kEnemy, kImpaler, 10.0f, &BossDeathEnterImpaler, &BossDeathUpdate, &BossDeathExit),
}};

} // namespace

// Returns the address of a static table; StartScript copies it, so step state changes never reach
// the tables. Any level other than 0, 1 or 2 gives null.
const CutsceneSystem::Script* CutsceneScript(std::int32_t level)
{
    switch (level) {
    case 0:
        return &kLevel0;
    case 1:
        return &kLevel1;
    case 2:
        return &kLevel2;
    default:
        return nullptr;
    }
}

ActionList CutsceneIdleActions() { return ListWithFirst(ToByte(ActionType::Idle)); }
ActionList BattleStartActions() { return ListWithFirst(ToByte(ActionType::BattleStart)); }

// Overwrites out only for the five listed classes and reports whether it did; the Healer and
// Impaler cases use this file's delayed presets.
bool DefaultClassActions(std::uint8_t classType, ActionList& out)
{
    switch (static_cast<ClassType>(classType)) {
    case ClassType::Warrior:
        out = EnemyWarriorPreset();
        return true;
    case ClassType::Healer:
        out = HealerPreset();
        return true;
    case ClassType::CrossbowMan:
        out = EnemyCrossbowManPreset();
        return true;
    case ClassType::Cavalry:
        out = EnemyCavalryPreset();
        return true;
    case ClassType::Impaler:
        out = BossPreset();
        return true;
    }
    return false;
}

namespace Cutscene {

// Only opens the cutscene; the update does nothing, and the runner's elapsed count ends the phase
// after its duration.
void PausePhaseEnter(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                     EventManager& events)
{
    Publish<CutsceneStart>(events);
}

void PausePhaseUpdate(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                      EventManager&)
{
}

void PausePhaseExit(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                    EventManager& events)
{
    Publish<CutsceneEnd>(events);
}

// stage starts at this frame's dt, so with an even frame time the first update takes it to zero or
// below and runs the walk-back setup once; timer gives the walk 3 s.
void WalkInEnter(float dt, CutsceneContext& ctx, BoardGraph&, CutsceneStepState& state, EntityManager&,
                 CommandBuffer&, EventManager& events)
{
    Publish<CutsceneStart>(events);
    ResetAllToIdle(ctx);
    state.timer = 3.0f;
    state.stage = dt;
}

void WalkInUpdate(float dt, CutsceneContext& ctx, BoardGraph&, CutsceneStepState& state, EntityManager&,
                  CommandBuffer& commands, EventManager&)
{
    state.timer -= dt;
    state.stage -= dt;
    if (state.timer <= 0.0f) {
        // The phase waits for a left press; the update after it ends the phase.
        state.elapsed = GetMouseSnapshot().IsButtonDown(kLeftButton) ? 5.0f : 0.0f;
        // stage counted down from 1003 alongside the 3 s timer, so with steady frame times it is
        // just over 1000 on the first update the timer runs out. The branch runs then, and stage
        // 900 keeps it from running again.
        if (state.stage > 1000.0f) {
            for (std::size_t i = 0; i < ctx.units.size(); ++i) {
                ResetUnitToIdle(ctx, i);
                ctx.aiData[i].IsActive = true;
            }
            state.stage = 900.0f;
            return;
        }
    }
    if (state.stage <= 0.0f) {
        // The player's units step back and walk to where they stood in 3 s.
        for (std::size_t i = 0; i < ctx.units.size(); ++i) {
            const CharacterData& character = ctx.characterData[i];
            if (character.FractionType != kPlayer)
                continue;
            // The unit's current spot is where the walk ends. It is moved back on x by 300 times
            // its speed, so speed 2 starts it 600 lower on x, and ConstForce carries it back over
            // 3 s.
            const KMFLOAT3 target = ctx.transforms[i].position;
            const KMFLOAT3 start{target.x - ctx.movement[i].MovementSpeed * 300.0f, target.y, target.z};
            ctx.transforms[i].position = start;
            // Texture and clip switch to the moving ones so the walk is animated from its first
            // frame.
            ctx.renderers[i].SetTexture(
                std::string(CharacterTexturePaths[kPlayer][{character.ClassType, ToByte(ActionType::MoveToTarget)}]));
            ctx.spriteSheetAnimations[i].SetCurrentClip(
                AnimationStateNames[{AnimationState::Moving, character.Direction}]);
            ctx.spriteSheetAnimations[i].currentFrame = 0;
            commands.AddComponent<ConstForce>(ctx.units[i], ConstForce(start, target, 3.0f));
        }
        // Marker value for the stage-above-1000 test in the timer branch above.
        state.stage = 1003.0f;
    }
}

void WalkInExit(float, CutsceneContext& ctx, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                EventManager& events)
{
    Publish<CutsceneEnd>(events);
    RestoreClassActions(ctx);
}

// timer 2 and stage 120 select the update's first branch, so the camera turns to the enemies after
// 2 s.
void Level1RevealEnter(float, CutsceneContext& ctx, BoardGraph&, CutsceneStepState& state, EntityManager&,
                       CommandBuffer&, EventManager& events)
{
    state.timer = 2.0f;
    state.stage = 120.0f;
    Publish<CutsceneStart>(events);
    Publish<BossIntroStart>(events);
    ResetAllToIdle(ctx);
}

void Level1RevealUpdate(float dt, CutsceneContext& ctx, BoardGraph&, CutsceneStepState& state, EntityManager&,
                        CommandBuffer& commands, EventManager& events)
{
    state.timer -= dt;
    // With steady frames: 2 s in, the camera follows living enemies. 2.875 s later the intro
    // sound, music and special activation play, and the first reinforcement is summoned in the
    // same update. The other four follow 0.375 s apart, the last at about 6.4 s.
    if (state.timer <= 0.0f && state.stage > 110.0f) {
        Follow(ctx, commands, true, true);
        state.timer = 2.875f;
        state.stage = 100.0f;
        return;
    }
    // Reached only after the last summon sets timer 23 and stage 120. Once timer falls below 20,
    // about 9.4 s in, the camera returns to the player side, shortly before the 10 s phase ends.
    if (state.timer > 10.0f && state.timer < 20.0f && state.stage > 110.0f) {
        Follow(ctx, commands, false, true);
        state.timer = 1.0e15f; // never runs out within the phase
        state.stage = 0.0f;
    }
    if (state.timer > 0.0f)
        return;
    // Runs once; stage 98 is where the first kReinforcements row begins.
    if (state.stage > 99.0f) {
        PlaySound(events, "BossIntro");
        Publish<EVENT::SongPlayEvent>(events, std::string("BattleBGM"));
        Publish<EVENT::ActivateSpecialAction>(events, std::uint8_t{6}, std::uint64_t{0});
        state.stage = 98.0f;
    }
    // Timer is checked again for each row because a matching row sets it. Without a board system
    // the summon is skipped, but the row still moves timer and stage on.
    for (const Summon& summon : kReinforcements) {
        if (state.timer > 0.0f)
            return;
        if (state.stage > summon.above) {
            if (ctx.boardSystem)
                ctx.boardSystem->SummonUnit(summon.classType, summon.column, summon.row, kSummonEffect, true);
            state.timer = summon.timer;
            state.stage = summon.stage;
            return;
        }
    }
}

// stage and timer both count down from here, and the update picks its branch by the band stage
// falls in, which allows for frame-time drift.
void Level2RevealEnter(float, CutsceneContext& ctx, BoardGraph&, CutsceneStepState& state, EntityManager&,
                       CommandBuffer&, EventManager& events)
{
    Publish<CutsceneStart>(events);
    ResetAllToIdle(ctx);
    state.stage = 1000.0f;
    state.timer = 2.0f;
}

void Level2RevealUpdate(float dt, CutsceneContext& ctx, BoardGraph&, CutsceneStepState& state, EntityManager&,
                        CommandBuffer& commands, EventManager& events)
{
    state.timer -= dt;
    state.stage -= dt;
    if (state.timer <= 0.0f) {
        // First band, about 2 s in with stage near 998.
        if (state.stage > 950.0f && state.stage < 1050.0f) {
            // The boss freezes on the first frame of its battle start.
            for (std::size_t i = 0; i < ctx.units.size(); ++i) {
                if (ctx.characterData[i].ClassType == kImpaler) {
                    ctx.actionLists[i] = BattleStartActions();
                    ctx.spriteSheetAnimations[i].playing = false;
                    ctx.spriteSheetAnimations[i].currentFrame = 0;
                    ctx.aiData[i].HasAttacked = false;
                } else {
                    ResetUnitToIdle(ctx, i);
                }
            }
            Follow(ctx, commands, true, false);
            Publish<BossIntroStart>(events);
            state.stage = 900.0f;
            state.timer = 2.0f;
        } else if (state.stage > 850.0f && state.stage < 950.0f) {
            state.timer = 4.0f;
            state.stage = 800.0f;
            PlaySound(events, "DraskIntro");
            Publish<EVENT::SongPlayEvent>(events, std::string("BattleBGM"));
            for (std::size_t i = 0; i < ctx.units.size(); ++i) {
                if (ctx.characterData[i].ClassType != kImpaler)
                    continue;
                ctx.spriteSheetAnimations[i].playing = true;
                ctx.spriteSheetAnimations[i].currentFrame = 0;
                ctx.aiData[i].ElapsedTime = 0.0f;
                ctx.aiData[i].HasAttacked = true;
            }
        }
    }
    // Third band, about 8 s in with stage near 796: the camera returns to the player units, and
    // stage 100000 matches no band, so the phase only waits out its 10 s.
    if (state.timer <= 0.0f && state.stage > 750.0f && state.stage < 850.0f) {
        Follow(ctx, commands, false, false);
        state.stage = 100000.0f;
    }
}

// Shared by both reveals: besides ending the cutscene, it starts the boss fight and restores the
// class action lists.
void RevealExit(float, CutsceneContext& ctx, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                EventManager& events)
{
    Publish<CutsceneEnd>(events);
    Publish<OnBossStart>(events);
    RestoreClassActions(ctx);
}

void BossDeathEnterHealer(float, CutsceneContext& ctx, BoardGraph&, CutsceneStepState& state, EntityManager&,
                          CommandBuffer& commands, EventManager& events)
{
    BossDeathEnter(ToByte(ClassType::Healer), ctx, state, commands, events);
}

void BossDeathEnterImpaler(float, CutsceneContext& ctx, BoardGraph&, CutsceneStepState& state, EntityManager&,
                           CommandBuffer& commands, EventManager& events)
{
    BossDeathEnter(kImpaler, ctx, state, commands, events);
}

// Five seconds after the enter, each enemy-side unit gets an explosion effect raised 0.01 on z and
// a sound, with one camera shake for all. Timer then jumps to 1000, so this happens only once
// within the phase.
void BossDeathUpdate(float dt, CutsceneContext& ctx, BoardGraph&, CutsceneStepState& state, EntityManager&,
                     CommandBuffer&, EventManager& events)
{
    state.timer -= dt;
    if (state.timer <= 0.0f) {
        state.stage = 5.0f;
        state.timer = 1000.0f;
        for (std::size_t i = 0; i < ctx.units.size(); ++i) {
            if (ctx.characterData[i].FractionType != kEnemy)
                continue;
            KMFLOAT3 at = ctx.transforms[i].position;
            at.z += 0.01f;
            Publish<EVENT::EffectsEvent>(events, kBossDeathEffect, std::uint8_t{2}, at, 1.0f,
                                         KMFLOAT3{600.0f, 600.0f, 1.0f});
            PlaySound(events, "EXPLOSION-MEDIUM_GEN-HDF-10856-converted");
        }
        Publish<CamShake>(events, 5.0f, 8.0f);
    }
    // Fading starts in that same update: stage falls from 5 by dt and alpha is stage/5, so 2.5 s
    // later stage is 2.5 and alpha 0.5. The 10 s phase ends at about the time alpha reaches 0.
    if (state.timer > 900.0f) {
        state.stage -= dt;
        for (std::size_t i = 0; i < ctx.units.size(); ++i)
            if (ctx.characterData[i].FractionType == kEnemy)
                ctx.renderers[i].SetAlpha(state.stage / 5.0f);
    }
}

void BossDeathExit(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                   EventManager&)
{
}

} // namespace Cutscene

} // namespace KV
