/*
 * Maps each unit action, keyed by a 16-bit code, to the callbacks that begin, advance and finish
 * it, plus a condition check, then installs the four tables during static initialisation. The
 * start, update and end tables hold the same 38 codes in the same order, so each action with one
 * callback has all three. The condition table holds 33 of those codes. UnitActionTables bundles
 * pointers to the four constant tables, and the installer at the bottom passes that bundle on.
 */
#include "kv/combat/UnitActionTables.h"

#include "kv/combat/ActionCallbacks.h"
#include "kv/combat/ActionConditions.h"

namespace KV {

namespace {

// Keys as class x 256 + action.
constexpr ActionKey K(std::uint16_t code) { return ActionKey::FromCode(code); }

} // namespace

// Codes group by class in blocks of 256: 0 to 13 call Warrior callbacks, 256 to 274 Healer, 512 to
// 528 CrossbowMan, 768 to 777 Cavalry and 1024 to 1046 Boss. Action 9 of the first four classes
// (9, 265 = 256 + 9, 521, 777) shares the one StunStart callback, so changing it changes all four.
const ActionCallbackTable StartTable{
    {K(0), &WarriorMoveToTargetStart},
    {K(1), &WarriorAttackStart},
    {K(2), &WarriorIdleStart},
    {K(3), &WarriorDeathStart},
    {K(9), &StunStart},
    {K(10), &WarriorRallyStart},
    {K(11), &WarriorTauntStart},
    {K(12), &WarriorStrikeStart},
    {K(13), &WarriorStrikeMoveStart},
    {K(256), &HealerMoveToTargetStart},
    {K(258), &HealerIdleStart},
    {K(259), &HealerDeathStart},
    {K(264), &HealerHealStart},
    {K(265), &StunStart},
    {K(273), &HealerSummonStart},
    {K(274), &HealerSpecialSummonStart},
    {K(512), &CrossbowManMoveToTargetStart},
    {K(513), &CrossbowManAttackStart},
    {K(514), &CrossbowManIdleStart},
    {K(515), &CrossbowManDeathStart},
    {K(521), &StunStart},
    {K(528), &CrossbowManSnipeStart},
    {K(768), &CavalryMoveToTargetStart},
    {K(769), &CavalryAttackStart},
    {K(770), &CavalryIdleStart},
    {K(771), &CavalryDeathStart},
    {K(773), &CavalryMoveAwayStart},
    {K(774), &CavalryChargeStart},
    {K(775), &CavalryChargeAttackStart},
    {K(777), &StunStart},
    {K(1024), &BossMoveToTargetStart},
    {K(1025), &BossAttackStart},
    {K(1026), &BossIdleStart},
    {K(1027), &BossDeathStart},
    {K(1043), &BossTripleStabStart},
    {K(1044), &BossFloorSpikeStart},
    {K(1045), &BossRainOfSpearsStart},
    {K(1046), &BossBattleStartStart},
};

// Holds the same keys as StartTable; an action added to one callback table needs entries in the
// other two as well to have all three phases.
const ActionCallbackTable UpdateTable{
    {K(0), &WarriorMoveToTargetUpdate},
    {K(1), &WarriorAttackUpdate},
    {K(2), &WarriorIdleUpdate},
    {K(3), &WarriorDeathUpdate},
    {K(9), &StunUpdate},
    {K(10), &WarriorRallyUpdate},
    {K(11), &WarriorTauntUpdate},
    {K(12), &WarriorStrikeUpdate},
    {K(13), &WarriorStrikeMoveUpdate},
    {K(256), &HealerMoveToTargetUpdate},
    {K(258), &HealerIdleUpdate},
    {K(259), &HealerDeathUpdate},
    {K(264), &HealerHealUpdate},
    {K(265), &StunUpdate},
    {K(273), &HealerSummonUpdate},
    {K(274), &HealerSpecialSummonUpdate},
    {K(512), &CrossbowManMoveToTargetUpdate},
    {K(513), &CrossbowManAttackUpdate},
    {K(514), &CrossbowManIdleUpdate},
    {K(515), &CrossbowManDeathUpdate},
    {K(521), &StunUpdate},
    {K(528), &CrossbowManSnipeUpdate},
    {K(768), &CavalryMoveToTargetUpdate},
    {K(769), &CavalryAttackUpdate},
    {K(770), &CavalryIdleUpdate},
    {K(771), &CavalryDeathUpdate},
    {K(773), &CavalryMoveAwayUpdate},
    {K(774), &CavalryChargeUpdate},
    {K(775), &CavalryChargeAttackUpdate},
    {K(777), &StunUpdate},
    {K(1024), &BossMoveToTargetUpdate},
    {K(1025), &BossAttackUpdate},
    {K(1026), &BossIdleUpdate},
    {K(1027), &BossDeathUpdate},
    {K(1043), &BossTripleStabUpdate},
    {K(1044), &BossFloorSpikeUpdate},
    {K(1045), &BossRainOfSpearsUpdate},
    {K(1046), &BossBattleStartUpdate},
};

// Kept key for key in step with StartTable and UpdateTable.
const ActionCallbackTable EndTable{
    {K(0), &WarriorMoveToTargetEnd},
    {K(1), &WarriorAttackEnd},
    {K(2), &WarriorIdleEnd},
    {K(3), &WarriorDeathEnd},
    {K(9), &StunEnd},
    {K(10), &WarriorRallyEnd},
    {K(11), &WarriorTauntEnd},
    {K(12), &WarriorStrikeEnd},
    {K(13), &WarriorStrikeMoveEnd},
    {K(256), &HealerMoveToTargetEnd},
    {K(258), &HealerIdleEnd},
    {K(259), &HealerDeathEnd},
    {K(264), &HealerHealEnd},
    {K(265), &StunEnd},
    {K(273), &HealerSummonEnd},
    {K(274), &HealerSpecialSummonEnd},
    {K(512), &CrossbowManMoveToTargetEnd},
    {K(513), &CrossbowManAttackEnd},
    {K(514), &CrossbowManIdleEnd},
    {K(515), &CrossbowManDeathEnd},
    {K(521), &StunEnd},
    {K(528), &CrossbowManSnipeEnd},
    {K(768), &CavalryMoveToTargetEnd},
    {K(769), &CavalryAttackEnd},
    {K(770), &CavalryIdleEnd},
    {K(771), &CavalryDeathEnd},
    {K(773), &CavalryMoveAwayEnd},
    {K(774), &CavalryChargeEnd},
    {K(775), &CavalryChargeAttackEnd},
    {K(777), &StunEnd},
    {K(1024), &BossMoveToTargetEnd},
    {K(1025), &BossAttackEnd},
    {K(1026), &BossIdleEnd},
    {K(1027), &BossDeathEnd},
    {K(1043), &BossTripleStabEnd},
    {K(1044), &BossFloorSpikeEnd},
    {K(1045), &BossRainOfSpearsEnd},
    {K(1046), &BossBattleStartEnd},
};

// Five codes that have callbacks have no condition here: 3, 259, 515, 771 and 1027, the entries
// whose callbacks carry Death in their names. Classes share generic checks; for example, cavalry
// 774 and 775 reuse MoveToTargetCondition and AttackCondition just as warrior codes 0 and 1 do,
// while crossbowman 512 and 513 use the ranged variants.
const ActionConditionTable ConditionTable{
    {K(0), &MoveToTargetCondition},
    {K(1), &AttackCondition},
    {K(2), &AlwaysCondition},
    {K(9), &AlwaysCondition},
    {K(10), &AlwaysCondition},
    {K(11), &AlwaysCondition},
    {K(12), &StrikeCondition},
    {K(13), &StrikeMoveCondition},
    {K(256), &HealerMoveCondition},
    {K(258), &AlwaysCondition},
    {K(264), &HealCondition},
    {K(265), &AlwaysCondition},
    {K(273), &AlwaysCondition},
    {K(274), &AlwaysCondition},
    {K(512), &RangedMoveCondition},
    {K(513), &RangedAttackCondition},
    {K(514), &AlwaysCondition},
    {K(521), &AlwaysCondition},
    {K(528), &AlwaysCondition},
    {K(768), &MoveToTargetCondition},
    {K(769), &AttackCondition},
    {K(770), &AlwaysCondition},
    {K(773), &OpponentAliveCondition},
    {K(774), &MoveToTargetCondition},
    {K(775), &AttackCondition},
    {K(777), &AlwaysCondition},
    {K(1024), &MoveToTargetCondition},
    {K(1025), &AttackCondition},
    {K(1026), &AlwaysCondition},
    {K(1043), &AttackCondition},
    {K(1044), &OpponentAdjacentCondition},
    {K(1045), &OpponentAliveCondition},
    {K(1046), &AlwaysCondition},
};

// Returns pointers to this file's namespace-scope tables, not copies, so the bundle stays valid
// for the rest of the program.
ActionTableSet UnitActionTables() { return {&StartTable, &UpdateTable, &EndTable, &ConditionTable}; }

namespace {

// Defined after the tables in this file, so they exist when it runs.
[[maybe_unused]] const bool installed = [] {
    // The lambda runs once while this flag is initialised; returning true only gives the flag a
    // value, and [[maybe_unused]] keeps the otherwise unread flag from drawing a warning.
    InstallActionTables(UnitActionTables());
    return true;
}();

} // namespace

} // namespace KV
