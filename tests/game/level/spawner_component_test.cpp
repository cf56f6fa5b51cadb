// The spawner record's JSON: written and read back, and every broken member
// keeping the value it had with one line for the whole record.
#include "game/level/SpawnerComponent.h"

#include "kv/ecs/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Starts from a copy of `before` so that members the JSON fails to give keep a known value. The
// NaN-and-Inf flag lets NaN and Infinity parse, so they reach Deserialize, and only Deserialize's
// output is captured.
SpawnerComponent Read(const std::string& json, const SpawnerComponent& before, std::string* printed)
{
    KV::JsonDocument document;
    document.Parse<rapidjson::kParseNanAndInfFlag>(json.c_str());
    EXPECT_FALSE(document.HasParseError()) << json;
    SpawnerComponent record = before;
    testing::internal::CaptureStdout();
    record.Deserialize(document);
    *printed = testing::internal::GetCapturedStdout();
    return record;
}

TEST(SpawnerComponentJson, WritesItsThreeKeysAndReadsThemBack)
{
    // The keys must come out in the order Class Type, Wave, Spawn Delay, and reading them back
    // prints nothing.
    const SpawnerComponent written(3, 2, 1.5f);
    std::ostringstream out;
    KV::JsonOutputStream stream(out);
    KV::PrettyWriter writer(stream);
    written.Serialize(writer);
    const std::string json = out.str();
    EXPECT_LT(json.find("\"Class Type\""), json.find("\"Wave\""));
    EXPECT_LT(json.find("\"Wave\""), json.find("\"Spawn Delay\""));
    std::string printed;
    const SpawnerComponent read = Read(json, SpawnerComponent(), &printed);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(read.ClassType, 3);
    EXPECT_EQ(read.Wave, 2);
    EXPECT_FLOAT_EQ(read.SpawnDelay, 1.5f);
}

TEST(SpawnerComponentJson, ABrokenMemberKeepsItsValueWithOneLine)
{
    const SpawnerComponent before(2, 3, 4.0f);
    struct Case {
        const char* json;
        int classType;
        int wave;
        float delay;
        bool reported;
    };
    // Class Type 300 is kept modulo 256, 300 - 256 = 44, silently, and a negative Wave is read
    // unchanged. Any bad member keeps its `before` value (2, 3, 4.0) while the good ones in the
    // same record are still read; 1e300 is beyond float range. An empty object or an array root
    // changes nothing.
    const Case cases[] = {
        {R"({"Class Type": 300, "Wave": 1, "Spawn Delay": 0})", 44, 1, 0.0f, false}, // low 8 bits
        {R"({"Class Type": 1, "Wave": -2, "Spawn Delay": 2})", 1, -2, 2.0f, false},  // read as it is
        {R"({"Wave": 1, "Spawn Delay": 0.5})", 2, 1, 0.5f, true},
        {R"({"Class Type": -1, "Wave": 1, "Spawn Delay": 0.5})", 2, 1, 0.5f, true},
        {R"({"Class Type": 1.5, "Wave": 1, "Spawn Delay": 0.5})", 2, 1, 0.5f, true},
        {R"({"Class Type": 1, "Wave": "2", "Spawn Delay": 0.5})", 1, 3, 0.5f, true},
        {R"({"Class Type": 1, "Wave": 2.5, "Spawn Delay": 0.5})", 1, 3, 0.5f, true},
        {R"({"Class Type": 1, "Wave": 2, "Spawn Delay": "1"})", 1, 2, 4.0f, true},
        {R"({"Class Type": 1, "Wave": 2, "Spawn Delay": NaN})", 1, 2, 4.0f, true},
        {R"({"Class Type": 1, "Wave": 2, "Spawn Delay": Infinity})", 1, 2, 4.0f, true},
        {R"({"Class Type": 1, "Wave": 2, "Spawn Delay": 1e300})", 1, 2, 4.0f, true},
        {R"({})", 2, 3, 4.0f, true},
        {R"([1, 2, 3])", 2, 3, 4.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string printed;
        const SpawnerComponent read = Read(c.json, before, &printed);
        EXPECT_EQ(read.ClassType, c.classType);
        EXPECT_EQ(read.Wave, c.wave);
        // Compared exactly: a kept delay must be the very value it had.
        EXPECT_EQ(read.SpawnDelay, c.delay);
        if (c.reported) {
            EXPECT_NE(printed.find("struct SpawnerComponent"), std::string::npos) << printed;
            // Exactly one line per record, even when all three members are bad, as in {}.
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        } else {
            EXPECT_EQ(printed, "");
        }
    }
}

} // namespace
