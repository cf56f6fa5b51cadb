// The widget components' records: construction, JSON in both directions, the
// fallbacks for broken records, and the button events' names.
#include "EventLog.h"

#include "kv/gui/ButtonEvents.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

using namespace KV;
using COMPONENT::GuiButton;
using COMPONENT::GuiCheckBox;
using COMPONENT::GuiWidget;

namespace {

// Serializes a component into a string through a pretty writer. A component whose Serialize writes
// nothing gives an empty string, which the button test relies on.
template <class T>
std::string Write(const T& component) {
    std::ostringstream text;
    JsonOutputStream stream(text);
    PrettyWriter writer(stream);
    component.Serialize(writer);
    return text.str();
}

// Parses the text, reports a parse error as a test failure without stopping, and deserializes into
// a copy of start. Members the record lacks or gets wrong therefore keep the values of start.
template <class T>
T Read(const std::string& json, T start = T{}) {
    JsonDocument document;
    document.Parse(json.c_str());
    EXPECT_FALSE(document.HasParseError()) << json;
    start.Deserialize(document);
    return start;
}

// Checks that every byte from the terminator to the end of the array is zero. For "a.png" that is
// indices 5 through TextSize - 1.
bool ZeroAfterText(const char (&text)[GuiWidget::TextSize]) {
    for (std::size_t i = std::strlen(text); i < GuiWidget::TextSize; ++i)
        if (text[i] != '\0')
            return false;
    return true;
}

// A 300-character name must come back as its first 255 characters, and the unused tails of the
// texture texts must be zero.
TEST(GuiWidget, ConstructionCutsTextsAndZeroFillsTheArrays) {
    const std::string longName(300, 'n');
    const GuiWidget widget(longName, "a.png", "b.png", "c.png", 0.5f);
    EXPECT_EQ(std::string(widget.name), std::string(255, 'n'));
    EXPECT_STREQ(widget.normal, "a.png");
    EXPECT_STREQ(widget.active, "b.png");
    EXPECT_STREQ(widget.hover, "c.png");
    EXPECT_TRUE(ZeroAfterText(widget.normal) && ZeroAfterText(widget.active) && ZeroAfterText(widget.hover));
    EXPECT_TRUE(widget.enabled);
    EXPECT_EQ(widget.alpha, 0.5f);
    const GuiWidget standard;
    EXPECT_TRUE(standard.enabled);
    EXPECT_EQ(standard.alpha, 1.0f);
    EXPECT_STREQ(standard.name, "");
}

TEST(GuiWidget, WrittenRecordReadsBackTheSame) {
    GuiWidget widget("Play", "Resources\\Textures\\UI\\Play.png", "Resources\\Textures\\UI\\PlayOn.png",
                     "Resources\\Textures\\UI\\PlayHover.png", 0.25f);
    widget.enabled = false;
    const std::string json = Write(widget);
    // The written record puts its keys in a fixed order: Enabled before Name, and Hover before
    // Alpha.
    EXPECT_LT(json.find("\"Enabled\""), json.find("\"Name\""));
    EXPECT_LT(json.find("\"Hover\""), json.find("\"Alpha\""));
    const GuiWidget back = Read<GuiWidget>(json);
    EXPECT_FALSE(back.enabled);
    EXPECT_STREQ(back.name, widget.name);
    EXPECT_STREQ(back.normal, widget.normal);
    EXPECT_STREQ(back.active, widget.active);
    EXPECT_STREQ(back.hover, widget.hover);
    EXPECT_EQ(back.alpha, 0.25f);
}

TEST(GuiWidget, ReadingKeepsThePrototypeForBrokenMembers) {
    const GuiWidget prototype("proto", "n", "a", "h", 0.75f);
    const std::string full = R"("Name":"x","Normal":"xn","Active":"xa","Hover":"xh")";
    // Each row gives the record and the values expected after reading it over the prototype. A
    // missing member, a member of the wrong type (Enabled 0, Name 7, Hover as an array, Alpha as
    // text) or an Alpha too large for a float keeps the prototype's value. A record that is not an
    // object, such as "[1,2]", keeps the whole prototype.
    struct Case {
        std::string json;
        bool enabled;
        std::string name, normal, hover;
        float alpha;
    } cases[] = {
        {"{\"Enabled\":false," + full + "}", false, "x", "xn", "xh", 0.75f},          // no Alpha: kept
        {"{\"Enabled\":true," + full + ",\"Alpha\":0.5}", true, "x", "xn", "xh", 0.5f},
        {"{" + full + "}", true, "x", "xn", "xh", 0.75f},                              // no Enabled
        {"{\"Enabled\":0," + full + "}", true, "x", "xn", "xh", 0.75f},                // Enabled not a bool
        {R"({"Enabled":false,"Name":7,"Normal":"xn","Hover":["h"]})", false, "proto", "xn", "h", 0.75f},
        {"{\"Enabled\":false," + full + ",\"Alpha\":\"half\"}", false, "x", "xn", "xh", 0.75f},
        {"{\"Enabled\":false," + full + ",\"Alpha\":1e300}", false, "x", "xn", "xh", 0.75f},
        {"[1,2]", true, "proto", "n", "h", 0.75f},
    };
    for (const Case& c : cases) {
        const GuiWidget read = Read<GuiWidget>(c.json, prototype);
        EXPECT_EQ(read.enabled, c.enabled) << c.json;
        EXPECT_EQ(std::string(read.name), c.name) << c.json;
        EXPECT_EQ(std::string(read.normal), c.normal) << c.json;
        EXPECT_EQ(std::string(read.hover), c.hover) << c.json;
        EXPECT_EQ(read.alpha, c.alpha) << c.json;
    }
}

TEST(GuiWidget, LongStringsAreCutWithTheTerminatorKept) {
    const std::string long400(400, 'q');
    const std::string json = R"({"Enabled":true,"Name":")" + long400 + R"(","Normal":")" + long400 +
                             R"(","Active":"","Hover":""})";
    // The prototype's texts are all non-empty, so the empty Active in the record shows that an
    // empty string replaces an old value.
    GuiWidget read = Read<GuiWidget>(json, GuiWidget("old-name-longer-than-nothing", "n", "a", "h", 1.0f));
    EXPECT_EQ(std::string(read.name), std::string(255, 'q'));
    EXPECT_EQ(std::string(read.normal), std::string(255, 'q'));
    EXPECT_STREQ(read.active, "");
}

TEST(GuiCheckBox, ReadsAbsentAsCheckedAndOnlyTrueAsTrue) {
    const struct {
        const char* json;
        bool start;
        bool checked;
    } cases[] = {
        {"{}", false, true},
        {R"({"Checked":false})", true, false},
        {R"({"Checked":true})", false, true},
        {R"({"Checked":1})", true, false},
    };
    // An absent Checked reads as true even from a false start. A number such as 1 reads as false
    // even from a true start.
    for (const auto& c : cases)
        EXPECT_EQ(Read<GuiCheckBox>(c.json, GuiCheckBox(c.start)).checked, c.checked) << c.json;
    // Writing and reading back keeps both values.
    for (const bool value : {false, true})
        EXPECT_EQ(Read<GuiCheckBox>(Write(GuiCheckBox(value))).checked, value);
}

TEST(GuiButton, WritesNothingAndLoadsWithBothFlagsClear) {
    GuiButton button;
    button.hovered = true;
    button.clicked = true;
    // The button writes no members, so neither flag is stored in a scene.
    EXPECT_EQ(Write(button), "");
    // A scene holding a button read back into a fresh store.
    World world;
    EntityManager* entities = world.GetSystem<EntityManager>();
    entities->RegisterComponent<GuiButton>();
    entities->CreateEntity(button);
    std::ostringstream text;
    {
        JsonOutputStream stream(text);
        PrettyWriter writer(stream);
        entities->Serialize(writer);
    }
    // Clear empties the store, so the single button found afterwards can only have come from the
    // parsed scene.
    world.Clear();
    JsonDocument document;
    document.Parse(text.str().c_str());
    entities->Deserialize(document);
    EntityQuery query{With<GuiButton>()};
    entities->RefreshQuery(query);
    const std::vector<GuiButton> loaded = query.GetComponents<GuiButton>();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_FALSE(loaded[0].hovered);
    EXPECT_FALSE(loaded[0].clicked);
}

TEST(ButtonEvents, NameIsCutAndZeroFilled) {
    WorldCore* owner = reinterpret_cast<WorldCore*>(0x10);
    const EVENT::OnButtonClickEvent event(std::string(300, 'z'), owner);
    EXPECT_EQ(std::string(event.name), std::string(255, 'z'));
    const EVENT::OnButtonHoverEvent shortName("Quit", owner);
    EXPECT_STREQ(shortName.name, "Quit");
    // Every byte after the four characters of "Quit" must be zero up to the end of the array.
    for (std::size_t i = 4; i < sizeof shortName.name; ++i)
        ASSERT_EQ(shortName.name[i], '\0');
    EXPECT_EQ(shortName.world, owner);
}

} // namespace
