// One seed for a whole run of the program, given by the player or a developer
// who wants a run to repeat (the same deck order, the same random picks):
//
//     TESSARIL_SEED=7 ./Tessaril
//
// While a RunSeed lives, every generator seeded from the seed source gets the
// seed, the 15-bit generator restarts from it, and the calendar clock that
// reseeds that generator at scene changes stands still at it. What the player
// does and when still changes the course of a run; the dice do not.
#pragma once

#include "kv/core/CalendarClock.h"
#include "kv/core/SeedSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KV {

// The name of the environment variable the program reads its seed from.
inline constexpr const char* kRunSeedVariable = "TESSARIL_SEED";

// A seed written as a decimal number from 0 to 4294967295 and nothing else;
// none for any other text.
std::optional<std::uint32_t> ParseRunSeed(std::string_view text);

// A refused seed text as a diagnostic line may show it: in double quotes, cut
// after kRunSeedShownLength bytes (with "..." and the whole length after the
// quotes), every byte outside printable ASCII, the quote and the backslash
// written as an escape ("\x1b", "\"", "\\"), so that no line grows long and
// no terminal control reaches the player's terminal.
inline constexpr std::size_t kRunSeedShownLength = 40;
std::string QuoteRunSeedText(std::string_view text);

class RunSeed
{
public:
    explicit RunSeed(std::uint32_t seed);
    ~RunSeed();
    RunSeed(const RunSeed&) = delete;
    RunSeed& operator=(const RunSeed&) = delete;

private:
    FixedSeedSource m_source;
    ManualCalendarClock m_calendar;
};

} // namespace KV
