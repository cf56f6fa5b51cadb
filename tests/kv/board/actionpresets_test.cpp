// The action lists the board installs whole, entry by entry.
#include "kv/board/ActionPresets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace KV;
using KV::COMPONENT::ActionList;
using KV::COMPONENT::ActionListEntry;

// One expected active entry of a preset: its action byte, filter byte and delayed flag. The test
// always expects active to be true and the timer to be 0, so a row lists only what changes between
// entries.
struct Listed {
    std::uint8_t action, filter;
    bool delayed = false;
};

// Each preset must fill its first slots with exactly the listed entries, in order, and leave every
// later slot of the ActionListEntry::kSize slots equal to a default entry. For example, Strike
// lists four entries, so slots 4 and up must compare equal to ActionListEntry().
TEST(ActionPresets, ListTheirEntriesActiveWithTheRestEmpty) {
    struct Row {
        const char* name;
        ActionList (*preset)();
        std::vector<Listed> entries;
    };
    const Row rows[] = {
        {"Rally", &RallyPreset, {{10, 15}}},
        {"Taunt", &TauntPreset, {{11, 15}}},
        {"Strike", &StrikePreset, {{12, 13}, {1, 13}, {13, 13}, {2, 15}}},
        {"Snipe", &SnipePreset, {{16, 13}}},
        {"SpecialSummon", &SpecialSummonPreset, {{18, 15}}},
        {"EnemyWarrior", &EnemyWarriorPreset, {{1, 0}, {0, 13}, {2, 15}}},
        {"EnemyHealer", &EnemyHealerPreset, {{17, 15, true}, {8, 2}, {0, 2}, {2, 15}}},
        {"EnemyCrossbowMan", &EnemyCrossbowManPreset, {{1, 13}, {0, 13}, {2, 15}}},
        {"EnemyCavalry", &EnemyCavalryPreset, {{1, 0}, {0, 13}, {7, 13}, {6, 13}, {5, 15}, {2, 15}}},
        {"Idle", &IdlePreset, {{2, 13}}},
    };
    for (const Row& row : rows) {
        // Names the preset in any failure, since one test body walks every row.
        SCOPED_TRACE(row.name);
        const ActionList list = row.preset();
        for (std::size_t i = 0; i < ActionList::kSize; ++i) {
            // Slots past the row's list must match a default entry, so a preset that writes a
            // stray trailing entry fails here too.
            const ActionListEntry expected = i < row.entries.size()
                                                 ? ActionListEntry(row.entries[i].action, row.entries[i].filter,
                                                                   true, row.entries[i].delayed, 0.0f)
                                                 : ActionListEntry();
            EXPECT_EQ(list.Actions[i], expected) << "entry " << i;
        }
    }
}

} // namespace
