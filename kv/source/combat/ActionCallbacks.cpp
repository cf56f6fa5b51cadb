// The unit actions as bare timers: each start runs the common start with a
// length of Speed x 0.125 s (Death: Speed x 1.5 s, and the unit is marked
// dead), each update does nothing and each end runs the common end. The real
// behaviour of every action replaces these bodies.
#include "kv/combat/ActionCallbacks.h"

#include "kv/board/UnitArrays.h"

namespace KV {

namespace {

// With Speed 4, a boss action lasts 4 x 0.125 = 0.5 s.
constexpr float kActionLength = 0.125f; // x Speed
// With Speed 4, a death lasts 4 x 1.5 = 6 s.
constexpr float kDeathLength = 1.5f;    // x Speed

// Puts the unit in action: clears HasAttacked, restarts ElapsedTime at zero, records the action in
// CurrAction and drops any Target, so every start begins without one. The timer length scales with
// Speed from the movement array at the same unit index.
void CommonStart(std::uint64_t unit, UnitArrays* arrays, ActionType action, float length)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    ai.IsActive = true;
    ai.IsInAction = true;
    ai.HasAttacked = false;
    // Only a Death start sets IsDead; every other start clears it.
    ai.IsDead = action == ActionType::Death;
    ai.TotalTimer = (*arrays->movement)[unit].Speed * length;
    ai.ElapsedTime = 0.0f;
    ai.CurrAction = ToByte(action);
    ai.Target = InvalidEntity;
}

// Leaves the unit active but out of action and zeroes both timers. It moves the finished action
// into PrevAction while CurrAction becomes Invalid, so code that compares PrevAction sees what
// just ended.
void CommonEnd(std::uint64_t unit, UnitArrays* arrays, ActionType action)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    ai.IsActive = true;
    ai.IsInAction = false;
    ai.HasAttacked = false;
    ai.IsDead = action == ActionType::Death; // a dead unit stays dead
    ai.TotalTimer = 0.0f;
    ai.ElapsedTime = 0.0f;
    ai.PrevAction = ToByte(action);
    ai.CurrAction = ToByte(ActionType::Invalid);
    ai.Target = InvalidEntity;
}

} // namespace

// Takes the shared callback parameter list; like every start and end here, it uses only the unit
// index and the arrays.
void BossMoveToTargetStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonStart(unit, arrays, ActionType::MoveToTarget, kActionLength);
}

void BossMoveToTargetUpdate(std::uint64_t, UnitArrays*, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&) {}

// Ends with MoveToTarget in PrevAction and CurrAction back to Invalid.
void BossMoveToTargetEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonEnd(unit, arrays, ActionType::MoveToTarget);
}

void BossAttackStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonStart(unit, arrays, ActionType::Attack, kActionLength);
}

void BossAttackUpdate(std::uint64_t, UnitArrays*, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&) {}

void BossAttackEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonEnd(unit, arrays, ActionType::Attack);
}

void BossTripleStabStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonStart(unit, arrays, ActionType::TripleStab, kActionLength);
}

void BossTripleStabUpdate(std::uint64_t, UnitArrays*, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&) {}

void BossTripleStabEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonEnd(unit, arrays, ActionType::TripleStab);
}

void BossFloorSpikeStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonStart(unit, arrays, ActionType::FloorSpike, kActionLength);
}

void BossFloorSpikeUpdate(std::uint64_t, UnitArrays*, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&) {}

void BossFloorSpikeEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonEnd(unit, arrays, ActionType::FloorSpike);
}

void BossRainOfSpearsStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonStart(unit, arrays, ActionType::RainOfSpears, kActionLength);
}

void BossRainOfSpearsUpdate(std::uint64_t, UnitArrays*, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&) {}

void BossRainOfSpearsEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonEnd(unit, arrays, ActionType::RainOfSpears);
}

// BattleStart gets the same timer length as the boss attacks, Speed x kActionLength.
void BossBattleStartStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonStart(unit, arrays, ActionType::BattleStart, kActionLength);
}

void BossBattleStartUpdate(std::uint64_t, UnitArrays*, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&) {}

void BossBattleStartEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph&, EntityManager&, CommandBuffer&, EventManager&)
{
    CommonEnd(unit, arrays, ActionType::BattleStart);
}

} // namespace KV
