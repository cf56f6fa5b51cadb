// The debugging printers of the three requirement lists.
#include "game/cards/AvailabilityPredicate.h"
#include "game/cards/PlayPredicate.h"
#include "game/cards/TargetPredicate.h"

#include <iostream>
#include <utility>

namespace Editor::Card {

namespace {

// Writes the name the table gives the value, or the value as a number.
template <class T, std::size_t N>
std::ostream& WriteNamed(std::ostream& out, T value, const std::pair<T, const char*> (&names)[N])
{
    // Returns the first table name whose value equals the requirement.
    for (const auto& [known, name] : names)
        if (known == value)
            return out << name;
    // Any value missing from the table, such as PREQ_EMPTY_TILE_TO_PLAY or TREQ_WARRIOR_TARGET, is
    // printed as its number instead of a name.
    return out << static_cast<unsigned>(value);
}

// Prints one requirement per line through the matching operator<< and flushes once at the end, so
// the output appears even if the program stops right after.
template <class T>
void PrintAll(const std::vector<T>& requirements)
{
    for (const T requirement : requirements)
        std::cout << requirement << '\n';
    std::cout.flush();
}

} // namespace

std::ostream& operator<<(std::ostream& out, PlayRequirement requirement)
{
    // Only these three play requirements have names; any other value falls through to the numeric
    // output.
    static constexpr std::pair<PlayRequirement, const char*> kNames[] = {
        {PREQ_ALLY_TARGET_TO_PLAY, "PREQ_ALLY_TARGET_TO_PLAY"},
        {PREQ_ENEMY_TARGET_TO_PLAY, "PREQ_ENEMY_TARGET_TO_PLAY"},
        {PREQ_TARGET_TO_PLAY, "PREQ_TARGET_TO_PLAY"},
    };
    return WriteNamed(out, requirement, kNames);
}

std::ostream& operator<<(std::ostream& out, TargetRequirement requirement)
{
    // TREQ_EMPTY_TILE_TARGET, TREQ_WARRIOR_TARGET and TREQ_RANGER_TARGET are not in this table and
    // print as numbers.
    static constexpr std::pair<TargetRequirement, const char*> kNames[] = {
        {TREQ_ALLY_TARGET, "TREQ_ALLY_TARGET"},
        {TREQ_ENEMY_TARGET, "TREQ_ENEMY_TARGET"},
        {TREQ_SELF_TARGET, "TREQ_SELF_TARGET"},
        {TREQ_UNDAMAGED_TARGET, "TREQ_UNDAMAGED_TARGET"},
    };
    return WriteNamed(out, requirement, kNames);
}

std::ostream& operator<<(std::ostream& out, AvailabilityRequirement requirement)
{
    static constexpr std::pair<AvailabilityRequirement, const char*> kNames[] = {
        {AREQ_MIN_1_ENEMY, "AREQ_MIN_1_ENEMY"},
        {AREQ_MIN_2_ENEMY, "AREQ_MIN_2_ENEMY"},
        {AREQ_MIN_1_FAITH, "AREQ_MIN_1_FAITH"},
        {AREQ_MIN_2_FAITH, "AREQ_MIN_2_FAITH"},
        {AREQ_ALL_FULL_HEALTH, "AREQ_ALL_FULL_HEALTH"},
    };
    return WriteNamed(out, requirement, kNames);
}

// The three Print methods differ only in the element type PrintAll is instantiated with.
void PlayPredicate::Print() const
{
    PrintAll(requirements);
}

void TargetPredicate::Print() const
{
    PrintAll(requirements);
}

void AvailabilityPredicate::Print() const
{
    PrintAll(requirements);
}

} // namespace Editor::Card
