// The Font component as scenes carry it: construction, the JSON record and its
// reading over the prototype, with long texts cut to fit.
#include "kv/ecs/Json.h"
#include "kv/text/Font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

using KV::KMFLOAT4;
using KV::COMPONENT::Font;

// Serializes the component through a PrettyWriter into a string, so the round-trip test below can
// inspect the record's keys and then read it back.
std::string Write(const Font& font) {
    std::ostringstream text;
    KV::JsonOutputStream stream(text);
    KV::PrettyWriter writer(stream);
    font.Serialize(writer);
    return text.str();
}

// Reads the JSON over a default Font (the type's prototype), capturing what is printed.
Font Read(const std::string& json, std::string* printed = nullptr) {
    KV::JsonDocument document;
    document.Parse(json.c_str());
    EXPECT_FALSE(document.HasParseError()) << json;
    Font font;
    std::ostringstream captured;
    // Standard output is redirected into the captured buffer only while Deserialize runs. It is
    // restored before returning, so test output printed afterwards is not swallowed.
    std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
    font.Deserialize(document);
    std::cout.rdbuf(previous);
    if (printed)
        *printed = captured.str();
    return font;
}

// Counts newline characters only. A diagnostic printed as one line ending in a newline counts 1,
// and text with no trailing newline counts 0.
std::size_t Lines(const std::string& text) {
    std::size_t n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

TEST(FontComponent, DefaultsAndConstruction) {
    const Font prototype;
    EXPECT_STREQ(prototype.font, "");
    EXPECT_STREQ(prototype.text, "");
    EXPECT_EQ(prototype.color, (KMFLOAT4{0, 0, 0, 1}));

    const Font made("Resources\\Fonts\\arial.ttf", "Miss", {1, 0, 0, 1});
    EXPECT_STREQ(made.font, "Resources\\Fonts\\arial.ttf");
    EXPECT_STREQ(made.text, "Miss");
    EXPECT_EQ(made.color, (KMFLOAT4{1, 0, 0, 1}));
}

// Both inputs exceed the limit: 300 and 256 characters. Each is cut to 255 characters with the
// terminator at index 255, so the buffer holds at least 256 chars.
TEST(FontComponent, LongTextsAreCutWithTheTerminatorKept) {
    const std::string longName(300, 'n');
    const std::string longText(256, 't');
    const Font made(longName, longText);
    EXPECT_EQ(std::strlen(made.font), 255u);
    EXPECT_EQ(std::strlen(made.text), 255u);
    EXPECT_EQ(made.font[255], '\0');

    // The same 255-character cut applies when the values come from a JSON record rather than the
    // constructor.
    const Font read = Read(R"({"Font": ")" + longName + R"(", "Text": ")" + longText + R"("})");
    EXPECT_EQ(std::string(read.font), longName.substr(0, 255));
    EXPECT_EQ(std::string(read.text), longText.substr(0, 255));
}

TEST(FontComponent, ReadingTakesDefaultsForMissingMembers) {
    struct Case {
        const char* json;
        const char* font;
        const char* text;
        KMFLOAT4 color;
    };
    // Each case lists the JSON and the fields expected after reading it over the prototype. In the
    // fourth case B 255 and A 0 come back exactly as written, so reading does no clamping.
    const Case cases[] = {
        {"{}", "", "", {0, 0, 0, 1}},
        {R"({"color": {"R": 1}})", "", "", {1, 0, 0, 1}},
        {R"({"color": {}})", "", "", {0, 0, 0, 1}},
        {R"({"Font": "a.ttf", "Text": "x\ny", "color": {"R": 0.5, "G": 0.25, "B": 255, "A": 0}})", "a.ttf", "x\ny",
         {0.5f, 0.25f, 255, 0}},
        // The key is the lower-case "color": "Color" is some other member.
        {R"({"Color": {"R": 1, "G": 1, "B": 1, "A": 1}})", "", "", {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string printed;
        const Font font = Read(c.json, &printed);
        EXPECT_STREQ(font.font, c.font);
        EXPECT_STREQ(font.text, c.text);
        EXPECT_EQ(font.color, c.color);
        // Members that are simply absent keep the prototype's value without printing any
        // diagnostic.
        EXPECT_EQ(printed, "");
    }
}

TEST(FontComponent, MembersOfTheWrongKindKeepTheirValueOnOneLine) {
    struct Case {
        const char* json;
        KMFLOAT4 color;
        const char* names; // the members named in the diagnostic
    };
    // In the third case only G is a number, so it becomes 0.5. R and A are of the wrong kind and
    // keep 0 and 1, and the missing B keeps 0. In the fourth case 1e300 does not fit a float and
    // true is not a number, so both are rejected.
    const Case cases[] = {
        {R"({"Font": 3, "Text": "ok"})", {0, 0, 0, 1}, "\"Font\""},
        {R"({"Font": "f", "Text": ["no"], "color": "red"})", {0, 0, 0, 1}, "\"Text\", \"color\""},
        {R"({"color": {"R": "1", "G": 0.5, "A": null}})", {0, 0.5f, 0, 1}, "\"color.R\", \"color.A\""},
        {R"({"color": {"R": 1e300, "G": true}})", {0, 0, 0, 1}, "\"color.R\", \"color.G\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string printed;
        const Font font = Read(c.json, &printed);
        EXPECT_EQ(font.color, c.color);
        // However many members are wrong, the complaints for one record must fit on one line.
        EXPECT_EQ(Lines(printed), 1u) << printed;
        EXPECT_NE(printed.find(c.names), std::string::npos) << printed;
    }
    // The fields of the wrong kind keep the prototype's empty name; the good ones are read.
    const Font font = Read(R"({"Font": 3, "Text": "ok"})");
    EXPECT_STREQ(font.font, "");
    EXPECT_STREQ(font.text, "ok");

    std::string printed;
    // A top-level array instead of an object also yields exactly one line of diagnostics.
    Read("[1, 2]", &printed);
    EXPECT_EQ(Lines(printed), 1u);
}

TEST(FontComponent, WrittenRecordReadsBackTheSame) {
    // The text holds a newline and double quotes to check escaping, and alpha 255 checks that
    // out-of-range colour values survive the round trip.
    const Font original("Resources\\Fonts\\GOUDOSB.ttf", "Energy: 3\n\"quoted\"", {0.25f, 0.5f, 0.75f, 255});
    const std::string json = Write(original);

    KV::JsonDocument document;
    document.Parse(json.c_str());
    ASSERT_FALSE(document.HasParseError()) << json;
    ASSERT_TRUE(document.IsObject());
    ASSERT_TRUE(document.HasMember("color"));
    ASSERT_TRUE(document["color"].IsObject());
    std::string keys;
    for (const auto& member : document.GetObject())
        keys += std::string(member.name.GetString()) + " ";
    for (const auto& member : document["color"].GetObject())
        keys += std::string(member.name.GetString()) + " ";
    // The keys must appear in this order: Font, Text and color at the top, then R, G, B, A inside
    // color.
    EXPECT_EQ(keys, "Font Text color R G B A ");

    const Font read = Read(json);
    EXPECT_STREQ(read.font, original.font);
    EXPECT_STREQ(read.text, original.text);
    EXPECT_EQ(read.color, original.color);
}

} // namespace
