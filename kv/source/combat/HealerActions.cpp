// The healer: keeps near its allies, heals one at a time (itself when alone)
// and summons a random enemy in a straight line from the player's ranger.
#include "ActionPrelude.h"

#include "kv/board/ActionPresets.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/board/InflictHeal.h"
#include "kv/board/SummonEnemy.h"
#include "kv/combat/ActionCallbacks.h"
#include "kv/combat/ActionListOps.h"
#include "kv/combat/ActionSteps.h"
#include "kv/combat/Targeting.h"
#include "kv/combat/UnitQueries.h"
#include "kv/core/SeedSource.h"
#include "kv/ecs/EventManager.h"
#include "kv/sprite/AssetTables.h"

#include <random>

namespace KV {

namespace {

constexpr std::uint8_t kHeal = ToByte(ActionType::Heal);
constexpr std::uint8_t kSummon = ToByte(ActionType::Summon);
constexpr std::uint8_t kSpecialSummon = ToByte(ActionType::SpecialSummon);
// The summon cooldown is fixed, unlike the heal cooldown, which scales with the healer's movement
// stats.
constexpr float kSummonCooldown = 20.0f;

// A single engine serves every summon pick; it is seeded from NextSeed on first use, and
// ReseedSummonRandom restarts it with a fresh seed.
std::mt19937& SummonRandom()
{
    static std::mt19937 engine(NextSeed());
    return engine;
}

// The player's ranger, else the first player unit; -1 without any.
std::int64_t SummonAnchor(const UnitArrays* arrays)
{
    // first remembers the earliest player unit in case no CrossbowMan is found, and a CrossbowMan
    // returns at once.
    std::int64_t first = -1;
    for (std::uint64_t i = 0; i < arrays->Count(); ++i) {
        const COMPONENT::CharacterData& c = (*arrays->characterData)[i];
        if (c.FractionType != ToByte(FractionType::Player))
            continue;
        if (c.ClassType == ToByte(ClassType::CrossbowMan))
            return static_cast<std::int64_t>(i);
        if (first < 0)
            first = static_cast<std::int64_t>(i);
    }
    return first;
}

} // namespace

void ReseedSummonRandom()
{
    SummonRandom().seed(NextSeed());
}

void HealerMoveToTargetStart(KV_ACTION_ARGS)
{
    // Returns without moving when ChooseTarget finds no ally; if StepToward fails, the move is
    // abandoned through GiveUpMove.
    const std::vector<std::uint64_t> allies = GetAllies(unit, arrays);
    const std::int64_t target =
        ChooseTarget(allies, FilterOfAction((*arrays->actionList)[unit], kMoveToTarget), unit, arrays);
    if (target < 0)
        return; // no ally to walk to
    if (!StepToward(unit, arrays, board, commands, static_cast<std::uint64_t>(target), kMoveToTarget, kMoveToTarget))
        GiveUpMove(unit, arrays, kMoveToTarget);
}

void HealerHealStart(KV_ACTION_ARGS)
{
    const std::vector<std::uint64_t> allies = GetAllies(unit, arrays);
    // With no allies the healer targets itself and skips Face.
    std::uint64_t target = unit;
    if (!allies.empty()) {
        // ChooseTarget cannot return -1 here because allies is not empty.
        target = static_cast<std::uint64_t>(
            ChooseTarget(allies, FilterOfAction((*arrays->actionList)[unit], kHeal), unit, arrays));
        Face(unit, arrays, target);
    }
    ShowAction(unit, arrays, kHeal, AnimationState::Heal);
    const COMPONENT::Movement& movement = (*arrays->movement)[unit];
    // The action lasts Speed times AttackSpeed and is given the chosen target's entity.
    StartAction(unit, arrays, kHeal, movement.Speed * movement.AttackSpeed, arrays->EntityOf(target));
}

void HealerHealUpdate(KV_ACTION_ARGS)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    // The heal lands once, at frame 20 or later; HasAttacked blocks any repeat for the rest of the
    // action.
    if (CurrentFrame(arrays, unit) < 20 || ai.HasAttacked)
        return;
    const std::optional<std::uint64_t> target = FindUnit(arrays, ai.Target);
    // If the target is no longer among the units, no heal lands and HasAttacked stays false, so
    // later frames try again.
    if (!target)
        return;
    const COMPONENT::Stats& own = (*arrays->stats)[unit];
    // RollDamage is called with a defence of 1.0, so a roll v heals v*v/(v+1). Example: a roll of
    // 9 gives 8.1, which the cast truncates to 8.
    const auto amount = static_cast<std::int32_t>(RollDamage(own.MagAtt, 1.0f, own.Variance));
    events.Publish(EventManager::New<EVENT::InflictHeal>(ai.Target, amount));
    // Effect 0 starts at the target's position but follows the healer's own entity, and its
    // lifetime is 0.75 times the healer's Speed.
    events.Publish(EventManager::New<EVENT::EffectsFollowEvent>(
        std::uint8_t{0}, (*arrays->characterData)[unit].Direction, (*arrays->transform)[*target].position,
        (*arrays->movement)[unit].Speed * 0.75f, KMFLOAT3{0.0f, 0.0f, 0.01f}, KMFLOAT3{200.0f, 200.0f, 1.0f},
        KMFLOAT3{0.0f, 0.0f, 0.0f}, arrays->EntityOf(unit)));
    PlaySound(events, "BossHeal", ai.Target);
    ai.HasAttacked = true;
}

void HealerHealEnd(KV_ACTION_ARGS)
{
    const COMPONENT::Movement& movement = (*arrays->movement)[unit];
    // The heal cooldown is twice the length of the action.
    CooldownAction((*arrays->actionList)[unit], kHeal, movement.Speed * movement.AttackSpeed * 2.0f);
    EndAction(unit, arrays, kHeal);
}

void HealerSummonStart(KV_ACTION_ARGS)
{
    ShowAction(unit, arrays, kSummon, AnimationState::Summon);
    StartAction(unit, arrays, kSummon, (*arrays->movement)[unit].Speed * 2.0f, InvalidEntity);
}

// Places nothing without a player unit or a free line around it; the action
// still runs to its end and takes its cooldown.
void HealerSummonUpdate(KV_ACTION_ARGS)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    if (CurrentFrame(arrays, unit) < 15 || ai.HasAttacked)
        return;
    // HasAttacked is set before any check, so a summon with nowhere to go is not retried on later
    // frames.
    ai.HasAttacked = true;
    const std::int64_t anchor = SummonAnchor(arrays);
    if (anchor < 0)
        return;
    // Looks up to 3 tiles along each straight line from the anchor and yields at most one end per
    // open direction.
    const std::vector<LineEnd> ends = StraightLineReach(3, unit, static_cast<std::uint64_t>(anchor), arrays, board);
    if (ends.empty())
        return;
    // One end is chosen uniformly, then one of the three classes is chosen uniformly.
    std::uniform_int_distribution<std::size_t> pickEnd(0, ends.size() - 1);
    const LineEnd& end = ends[pickEnd(SummonRandom())];
    std::uniform_int_distribution<int> pickKind(0, 2);
    static constexpr ClassType kinds[] = {ClassType::Warrior, ClassType::Cavalry, ClassType::CrossbowMan};
    const ClassType kind = kinds[pickKind(SummonRandom())];
    events.Publish(EventManager::New<EVENT::SummonEnemy>(ToByte(kind), end.X, end.Y));
}

void HealerSummonEnd(KV_ACTION_ARGS)
{
    CooldownAction((*arrays->actionList)[unit], kSummon, kSummonCooldown);
    EndAction(unit, arrays, kSummon);
}

void HealerSpecialSummonStart(KV_ACTION_ARGS)
{
    ShowAction(unit, arrays, kSummon, AnimationState::Summon);
    StartAction(unit, arrays, kSpecialSummon, (*arrays->movement)[unit].Speed * 2.0f, InvalidEntity);
}

void HealerSpecialSummonUpdate(KV_ACTION_ARGS) {}

// After ending, the healer's whole action list is replaced by IdlePreset().
void HealerSpecialSummonEnd(KV_ACTION_ARGS)
{
    EndAction(unit, arrays, kSpecialSummon);
    (*arrays->actionList)[unit] = IdlePreset();
}

} // namespace KV
