#include "kv/app/RunSeed.h"

#include "kv/core/Random.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct SeedText
{
    const char* text;
    std::optional<std::uint32_t> seed;
};

TEST(RunSeed, OnlyAPlainDecimalNumberIsASeed)
{
    const SeedText cases[] = {
        {"0", 0u},          {"7", 7u},       {"4294967295", 4294967295u}, {"007", 7u},
        {"", std::nullopt}, {"-1", std::nullopt}, {"+7", std::nullopt},   {" 7", std::nullopt},
        {"7 ", std::nullopt}, {"4294967296", std::nullopt}, {"0x10", std::nullopt}, {"seven", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const SeedText& c : cases)
        EXPECT_EQ(KV::ParseRunSeed(c.text), c.seed) << '"' << c.text << '"';
}

// A refused seed is shown short and harmless: a huge text or one full of
// terminal controls must not reach the player's terminal as it stands.
TEST(RunSeed, ARefusedSeedIsShownCutAndEscaped)
{
    struct Case
    {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"seven", "\"seven\""},
        {"", "\"\""},
        {"\x1b[2J\x1b]0;x\a", "\"\\x1b[2J\\x1b]0;x\\x07\""},
        {"a\"b\\c\n\xc3\xa9\x7f", "\"a\\\"b\\\\c\\x0a\\xc3\\xa9\\x7f\""},
        {std::string("1\0" "2", 3), "\"1\\x002\""},
        {std::string(40, 'x'), "\"" + std::string(40, 'x') + "\""},
        {std::string(100000, 'y'), "\"" + std::string(40, 'y') + "\"... (100000 bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KV::QuoteRunSeedText(c.text), c.shown) << c.shown;
}

std::vector<int> FirstRands(int n)
{
    std::vector<int> values;
    for (int i = 0; i < n; ++i)
        values.push_back(KV::Rand());
    return values;
}

// Everything random in a run draws on the seed while it lives, and the
// platform's randomness comes back after it.
TEST(RunSeed, FixesEverySourceOfChanceForItsLifetime)
{
    KV::SRand(12345);
    const std::vector<int> expected = [] {
        KV::SRand(99);
        return FirstRands(8);
    }();
    {
        const KV::RunSeed seed(99);
        EXPECT_EQ(FirstRands(8), expected);
        EXPECT_EQ(KV::NextSeed(), 99u);
        EXPECT_EQ(KV::NextSeed(), 99u);
        // Code that reseeds the 15-bit generator from the time gets the same
        // numbers whenever it runs.
        EXPECT_EQ(KV::CalendarSeconds(), 99);
    }
    EXPECT_NE(dynamic_cast<KV::RandomDeviceSeedSource*>(&KV::GetSeedSource()), nullptr);
    EXPECT_GT(KV::CalendarSeconds(), 1'700'000'000);
}

} // namespace
