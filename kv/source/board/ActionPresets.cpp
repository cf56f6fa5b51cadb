/*
 * Builds the fixed action lists that unit kinds start with from short tables of action and
 * target-filter bytes. Make turns each table into ActionList entries in the order written, marks
 * every listed entry active with a zero timer, and leaves the remaining slots value-initialised.
 * Entries that take no target use the Invalid filter byte.
 */
#include "kv/board/ActionPresets.h"

#include <initializer_list>

namespace KV {

using COMPONENT::ActionList;
using COMPONENT::ActionListEntry;

namespace {

constexpr std::uint8_t Move = ToByte(ActionType::MoveToTarget);
constexpr std::uint8_t Attack = ToByte(ActionType::Attack);
constexpr std::uint8_t Idle = ToByte(ActionType::Idle);
constexpr std::uint8_t Random = ToByte(TargetFilter::Random);
constexpr std::uint8_t LowestHP = ToByte(TargetFilter::LowestHP);
constexpr std::uint8_t Closest = ToByte(TargetFilter::Closest);
// None is the Invalid filter byte, used for actions such as Idle, Rally or Summon that pick no
// target.
constexpr std::uint8_t None = ToByte(TargetFilter::Invalid);

// One line of a preset table. delayed defaults to false, so most lines give only an action and a
// filter.
struct Listed {
    std::uint8_t action;
    std::uint8_t filter;
    bool delayed = false;
};

ActionList Make(std::initializer_list<Listed> listed)
{
    // Value-initialised, so slots past the listed lines hold zero bytes, false flags and a zero
    // timer.
    std::array<ActionListEntry, ActionList::kSize> entries{};
    std::size_t i = 0;
    // The list must hold at most kSize lines, since entries[i++] writes one slot per line with no
    // bound of its own.
    for (const Listed& entry : listed)
        entries[i++] = ActionListEntry(entry.action, entry.filter, true, entry.delayed, 0.0f);
    // The ActionList constructor then sets the timer of every non-Invalid entry to 0.0f, the same
    // value already given here.
    return ActionList(entries, 0.0f);
}

} // namespace

ActionList RallyPreset() { return Make({{ToByte(ActionType::Rally), None}}); }
ActionList TauntPreset() { return Make({{ToByte(ActionType::Taunt), None}}); }
// The Attack keeps the warrior fighting whoever stands beside it while the
// marked enemy cannot be reached; Strike comes first, so the strike still
// lands the moment the mark is beside it.
ActionList StrikePreset()
{
    return Make({{ToByte(ActionType::Strike), Closest},
                 {Attack, Closest},
                 {ToByte(ActionType::StrikeMove), Closest},
                 {Idle, None}});
}
ActionList SnipePreset() { return Make({{ToByte(ActionType::Snipe), Closest}}); }
ActionList SpecialSummonPreset() { return Make({{ToByte(ActionType::SpecialSummon), None}}); }
ActionList EnemyWarriorPreset() { return Make({{Attack, Random}, {Move, Closest}, {Idle, None}}); }
ActionList EnemyHealerPreset()
{
    // The Summon line is the only delayed entry among these presets.
    return Make({{ToByte(ActionType::Summon), None, true}, {ToByte(ActionType::Heal), LowestHP}, {Move, LowestHP},
                 {Idle, None}});
}
ActionList EnemyCrossbowManPreset() { return Make({{Attack, Closest}, {Move, Closest}, {Idle, None}}); }
ActionList EnemyCavalryPreset()
{
    return Make({{Attack, Random},
                 {Move, Closest},
                 {ToByte(ActionType::ChargeAttack), Closest},
                 {ToByte(ActionType::Charge), Closest},
                 {ToByte(ActionType::MoveAway), None},
                 {Idle, None}});
}
ActionList IdlePreset() { return Make({{Idle, Closest}}); }

} // namespace KV
