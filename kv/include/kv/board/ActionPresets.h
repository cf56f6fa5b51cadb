// The action lists that the board installs whole: the special actions of the
// cards and the lists of summoned enemies. Listed entries are active, not
// delayed, timer 0 unless said otherwise; the rest of the ten are empty.
#pragma once

#include "kv/board/ActionList.h"

namespace KV {

COMPONENT::ActionList RallyPreset();         // (Rally, none)
COMPONENT::ActionList TauntPreset();         // (Taunt, none)
// (Strike, Closest), (Attack, Closest), (Strike move, Closest), (Idle, none)
COMPONENT::ActionList StrikePreset();
COMPONENT::ActionList SnipePreset();         // (Snipe, Closest)
COMPONENT::ActionList SpecialSummonPreset(); // (SpecialSummon, none)
COMPONENT::ActionList EnemyWarriorPreset();  // (Attack, Random), (Move To Target, Closest), (Idle, none)
// (Summon, none, delayed), (Heal, Lowest HP), (Move To Target, Lowest HP), (Idle, none)
COMPONENT::ActionList EnemyHealerPreset();
COMPONENT::ActionList EnemyCrossbowManPreset(); // (Attack, Closest), (Move To Target, Closest), (Idle, none)
// (Attack, Random), (Move To Target, Closest), (Charge Attack, Closest),
// (Charge, Closest), (Move away, none), (Idle, none)
COMPONENT::ActionList EnemyCavalryPreset();
COMPONENT::ActionList IdlePreset(); // (Idle, Closest)

} // namespace KV
