/*
 * Checks how Engine::SystemData goes to JSON and back. Write serializes a record through the
 * pretty writer into a string, and Read parses text and deserializes it over a starting record.
 * The tests pin the written member order and show that parsing accepts either order. They also
 * check that long names are cut, and that absent or wrongly typed members keep the start value
 * while something is printed to stdout.
 */
#include "kv/ecs/SystemData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string Write(const Engine::SystemData& data)
{
    std::ostringstream text;
    KV::JsonOutputStream stream(text);
    KV::PrettyWriter writer(stream);
    data.Serialize(writer);
    return text.str();
}

// data is taken by value, so each call deserializes over its own copy of the starting record, and
// members the JSON leaves unset keep that copy's values.
Engine::SystemData Read(const char* json, Engine::SystemData data = {})
{
    KV::JsonDocument document;
    document.Parse(json);
    data.Deserialize(document);
    return data;
}

TEST(SystemData, WritesEnabledThenNameAndReadsEitherOrder)
{
    const Engine::SystemData empty;
    EXPECT_TRUE(empty.enabled);
    EXPECT_EQ(Write(empty), "{\n    \"enabled\": true,\n    \"name\": \"\"\n}");
    const Engine::SystemData back = Read(Write(Engine::SystemData("Fireball", false)).c_str());
    EXPECT_FALSE(back.enabled);
    EXPECT_STREQ(back.name, "Fireball");
    const Engine::SystemData reordered = Read(R"({"name": "Heal", "enabled": false})");
    EXPECT_FALSE(reordered.enabled);
    EXPECT_STREQ(reordered.name, "Heal");
}

// Fault: a name longer than the field wrote past it.
TEST(SystemData, LongNamesAreCutToTheField)
{
    const std::string longName(300, 'x');
    // Both the constructor and Deserialize keep only the first 255 of the 300 characters.
    EXPECT_EQ(std::string(Engine::SystemData(longName).name), longName.substr(0, 255));
    const std::string json = R"({"enabled": true, "name": ")" + longName + "\"}";
    EXPECT_EQ(std::string(Read(json.c_str()).name).size(), 255u);
}

TEST(SystemData, MistypedMembersKeepTheirValue)
{
    const Engine::SystemData start("Keep", false);
    const struct {
        const char* json;
        bool enabled;
        const char* name;
    } cases[] = {
        {R"({"enabled": 1, "name": 5})", false, "Keep"},
        {R"({})", false, "Keep"},
        {R"([true, "x"])", false, "Keep"},
        {R"({"enabled": true})", true, "Keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        testing::internal::CaptureStdout();
        const Engine::SystemData data = Read(c.json, start);
        // Every case must print something, even the one that sets enabled correctly, so a missing
        // name is reported just like a mistyped one.
        EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
        EXPECT_EQ(data.enabled, c.enabled);
        EXPECT_STREQ(data.name, c.name);
    }
}

} // namespace
