/*
 * Turns a run seed typed as text into a 32-bit number, and quotes such text for display with
 * escapes and a length cut. While a RunSeed lives, it publishes its own seed source and calendar
 * clock through the two setters. It also seeds the shared generator and restarts the targeting and
 * summon generators, all from one seed. Its destructor sets both pointers back to null.
 */
#include "kv/app/RunSeed.h"

#include "kv/combat/ActionCallbacks.h"
#include "kv/combat/Targeting.h"
#include "kv/core/Random.h"

#include <charconv>

namespace KV {

std::optional<std::uint32_t> ParseRunSeed(std::string_view text)
{
    // from_chars takes no sign, space or base prefix: exactly the digits.
    std::uint32_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    // Only a full parse counts: "12ab" stops at 'a', so stop != end, and "4294967296" overflows 32
    // bits and sets an error.
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return seed;
}

std::string QuoteRunSeedText(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text.substr(0, kRunSeedShownLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte > 0x7e) {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    if (text.size() > kRunSeedShownLength)
        quoted += "... (" + std::to_string(text.size()) + " bytes)";
    return quoted;
}

RunSeed::RunSeed(std::uint32_t seed)
    : m_source(seed)
    , m_calendar(seed)
{
    SetSeedSource(&m_source);
    SetCalendarClock(&m_calendar);
    SRand(seed);
    // These two keep their generators from first use: start them over.
    ReseedTargetRandom();
    ReseedSummonRandom();
}

RunSeed::~RunSeed()
{
    SetSeedSource(nullptr);
    SetCalendarClock(nullptr);
}

} // namespace KV
