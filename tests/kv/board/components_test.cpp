// The unit and tile records: constructors, their JSON form (keys and their
// order, kinds, byte fields) and how a broken object is read.
#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/CharacterData.h"
#include "kv/board/CharacterKilled.h"
#include "kv/board/GridData.h"
#include "kv/board/GridTile.h"
#include "kv/board/Movement.h"
#include "kv/board/PathfindingBoard.h"
#include "kv/board/Stats.h"
#include "kv/board/TempGridData.h"
#include "kv/board/TerrainData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace KV::COMPONENT;

// Serializes a record through the pretty writer and returns the text, so tests check keys and
// kinds on exactly what would be saved.
template <class T>
std::string ToJson(const T& record) {
    std::ostringstream text;
    KV::JsonOutputStream stream(text);
    KV::PrettyWriter writer(stream);
    record.Serialize(writer);
    return text.str();
}

// Reads the text over `start`; `printed` receives what the read reported.
template <class T>
T FromJson(const std::string& text, T start, std::string* printed = nullptr) {
    KV::JsonDocument document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    testing::internal::CaptureStdout();
    start.Deserialize(document);
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed)
        *printed = out;
    return start;
}

// The keys of the top-level object, in the order written.
std::vector<std::string> KeysOf(const std::string& text) {
    KV::JsonDocument document;
    document.Parse(text.c_str());
    std::vector<std::string> keys;
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it)
        keys.emplace_back(it->name.GetString());
    return keys;
}

// Counts newline characters; a broken read must report all its problems on exactly one line.
int Lines(const std::string& text) {
    int n = 0;
    for (char c : text)
        n += c == '\n' ? 1 : 0;
    return n;
}

// The sample's negative X and GridWeight of 255 cover the sign of an int field and the top value
// of a byte field.
GridTile SampleTile() {
    GridTile t;
    t.X = -3;
    t.Y = 7;
    t.Clearance = 4;
    t.GridWeight = 255;
    t.PathfindingType = 1;
    t.FractionType = 2;
    t.TerrainType = 5;
    t.SpecialType = 1;
    return t;
}

void ExpectSameTile(const GridTile& a, const GridTile& b) {
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.Clearance, b.Clearance);
    EXPECT_EQ(a.GridWeight, b.GridWeight);
    EXPECT_EQ(a.PathfindingType, b.PathfindingType);
    EXPECT_EQ(a.FractionType, b.FractionType);
    EXPECT_EQ(a.TerrainType, b.TerrainType);
    EXPECT_EQ(a.SpecialType, b.SpecialType);
}

// The Stats arguments are, in order, health, physical attack, magic attack, defence, range and
// variance. Defence is absent from its key list, and Movement's timer and flag and AIData's
// targets are not written at all.
TEST(BoardRecordJson, KeysAreWrittenInTheirSavedOrder) {
    Stats stats(110, 20, 5, 3, 2, 0.25f);
    struct Case {
        std::string json;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {ToJson(GridTile()),
         {"X", "Y", "PathfindingType", "FractionType", "TerrainType", "SpecialType", "Clearance", "GridWeight"}},
        {ToJson(PathfindingBoard()), {"NumOfTilesWidth", "NumOfTilesHeight", "TileWidth", "TileHeight", "isBoardSetUp"}},
        {ToJson(CharacterData(1)), {"FractionType", "ClassType", "Direction"}},
        {ToJson(TerrainData(2)), {"TerrainType", "TerrainWeight"}},
        {ToJson(GridData(1, 2, 3, 4)), {"XPos", "YPos", "XOffset", "YOffset", "Clearance"}},
        {ToJson(stats),
         {"BaseHealth", "CurrentHealth", "BasePhyAtt", "PhyAtt", "BaseMagAtt", "MagAtt", "BaseRange", "Range",
          "Courage", "Stamina", "Faith", "Variance", "Weight"}},
        {ToJson(Movement(4, 8)), {"MovementSpeed", "AttackSpeed", "Base_speed", "Speed"}},
        {ToJson(AIData(1.5f)),
         {"IsActive", "IsInAction", "HasAttacked", "IsDead", "TotalTimer", "ElapsedTime", "PrevAction", "CurrAction",
          "state"}},
        {ToJson(ActionList()), {"Actions"}},
    };
    // Whole vectors are compared, so a missing, extra or reordered key fails.
    for (const Case& c : cases)
        EXPECT_EQ(KeysOf(c.json), c.keys) << c.json;
}

TEST(BoardRecordJson, KindsAreThoseOfTheFields) {
    KV::JsonDocument tile;
    tile.Parse(ToJson(SampleTile()).c_str());
    // X is written as a signed integer and GridWeight as an unsigned one.
    EXPECT_TRUE(tile["X"].IsInt());
    EXPECT_EQ(tile["X"].GetInt(), -3);
    EXPECT_TRUE(tile["GridWeight"].IsUint());
    EXPECT_EQ(tile["GridWeight"].GetUint(), 255u);

    KV::JsonDocument board;
    board.Parse(ToJson(PathfindingBoard(30, 8, 100, 100, true)).c_str());
    EXPECT_TRUE(board["isBoardSetUp"].IsBool()); // a literal, never a number
    EXPECT_TRUE(board["isBoardSetUp"].GetBool());

    KV::JsonDocument list;
    list.Parse(ToJson(ActionList()).c_str());
    ASSERT_TRUE(list["Actions"].IsArray());
    // All ten slots are written, even default ones. A default slot is action 24, filter 15, with
    // booleans for its flags and a number for its timer.
    ASSERT_EQ(list["Actions"].Size(), 10u);
    const auto& first = list["Actions"][0];
    std::vector<std::string> entryKeys;
    for (auto it = first.MemberBegin(); it != first.MemberEnd(); ++it)
        entryKeys.emplace_back(it->name.GetString());
    EXPECT_EQ(entryKeys, (std::vector<std::string>{"action", "filter", "active", "delayed", "timer"}));
    EXPECT_EQ(first["action"].GetUint(), 24u);
    EXPECT_EQ(first["filter"].GetUint(), 15u);
    EXPECT_TRUE(first["active"].IsBool());
    EXPECT_TRUE(first["timer"].IsNumber());
}

TEST(BoardRecordJson, RoundTripsKeepEverySavedField) {
    // Each record is written, then read over a default-constructed one, so any field left at its
    // default would show up as a mismatch.
    const GridTile tile = FromJson(ToJson(SampleTile()), GridTile());
    ExpectSameTile(tile, SampleTile());

    const PathfindingBoard board = FromJson(ToJson(PathfindingBoard(30, 8, 100, 90, true)), PathfindingBoard());
    EXPECT_EQ(board.NumOfTilesWidth, 30);
    EXPECT_EQ(board.NumOfTilesHeight, 8);
    EXPECT_EQ(board.TileWidth, 100);
    EXPECT_EQ(board.TileHeight, 90);
    EXPECT_TRUE(board.isBoardSetUp);

    CharacterData who(3);
    who.Direction = 4; // facing no way is a stored value like any other
    const CharacterData whoRead = FromJson(ToJson(who), CharacterData());
    EXPECT_EQ(whoRead.FractionType, 1);
    EXPECT_EQ(whoRead.ClassType, 3);
    EXPECT_EQ(whoRead.Direction, 4);

    TerrainData terrain(4);
    terrain.TerrainWeight = -20;
    const TerrainData terrainRead = FromJson(ToJson(terrain), TerrainData());
    EXPECT_EQ(terrainRead.TerrainType, 4);
    EXPECT_EQ(terrainRead.TerrainWeight, -20);

    GridData grid(5, -2, 1.25f, -3.5f);
    grid.Clearance = 2;
    const GridData gridRead = FromJson(ToJson(grid), GridData());
    EXPECT_EQ(gridRead.XPos, 5);
    EXPECT_EQ(gridRead.YPos, -2);
    EXPECT_FLOAT_EQ(gridRead.XOffset, 1.25f);
    EXPECT_FLOAT_EQ(gridRead.YOffset, -3.5f);
    EXPECT_EQ(gridRead.Clearance, 2);

    Stats stats(110, 20, 5, 3, 2, 0.25f);
    stats.CurrentHealth = 42.5f;
    stats.Weight = 9;
    const Stats statsRead = FromJson(ToJson(stats), Stats());
    // Courage 7, Stamina 5 and Faith 3 come from the Stats constructor, not from its arguments,
    // and survive the round trip.
    EXPECT_FLOAT_EQ(statsRead.BaseHealth, 110);
    EXPECT_FLOAT_EQ(statsRead.CurrentHealth, 42.5f);
    EXPECT_FLOAT_EQ(statsRead.PhyAtt, 20);
    EXPECT_FLOAT_EQ(statsRead.MagAtt, 5);
    EXPECT_EQ(statsRead.Range, 2);
    EXPECT_EQ(statsRead.Courage, 7);
    EXPECT_EQ(statsRead.Stamina, 5);
    EXPECT_EQ(statsRead.Faith, 3);
    EXPECT_EQ(statsRead.Weight, 9);
    EXPECT_FLOAT_EQ(statsRead.Variance, 0.25f);
    // The defence pair is not saved: a loaded unit keeps what it had.
    EXPECT_EQ(statsRead.BaseDefence, 0.0f);
    EXPECT_EQ(statsRead.Defence, 0.0f);
    Stats before;
    before.Defence = 8;
    // A read over a record whose Defence is 8 leaves 8 in place.
    EXPECT_EQ(FromJson(ToJson(stats), before).Defence, 8.0f);

    Movement move(4, 8);
    move.SpeedChangeTimer = 3;
    move.HasChangedAnimationTime = true;
    const Movement moveRead = FromJson(ToJson(move), Movement());
    // These expected values are the ones Movement(4, 8) sets. The unsaved timer and animation flag
    // come back as the fresh target's defaults, not the 3 and true set above.
    EXPECT_FLOAT_EQ(moveRead.MovementSpeed, 0.5f);
    EXPECT_FLOAT_EQ(moveRead.AttackSpeed, 1.0f);
    EXPECT_FLOAT_EQ(moveRead.Base_speed, 1.0f);
    EXPECT_FLOAT_EQ(moveRead.Speed, 1.0f);
    EXPECT_EQ(moveRead.SpeedChangeTimer, 0.0f);
    EXPECT_FALSE(moveRead.HasChangedAnimationTime);

    std::array<ActionListEntry, 10> entries{};
    entries[0] = ActionListEntry(0, 13, true, false, 0);
    entries[1] = ActionListEntry(1, 2, true, true, 0);
    const ActionList list(entries, 1.5f);
    const ActionList listRead = FromJson(ToJson(list), ActionList());
    // The ten entries are compared as whole arrays, so each field of each slot must survive.
    EXPECT_EQ(listRead.Actions, list.Actions);
}

TEST(BoardRecordJson, ReadingAIDataClearsBothTargets) {
    AIData ai(2.0f);
    ai.HasAttacked = true;
    ai.PrevAction = 1;
    ai.state = 1;
    ai.ElapsedTime = 0.5f;
    ai.Target = KV::Entity{3, 1};
    ai.SpecialTarget = KV::Entity{4, 2};
    // The read is done over the same record that has both targets set, so their reset comes from
    // the read itself. CurrAction 2 is the value the constructor gave.
    const AIData read = FromJson(ToJson(ai), ai);
    EXPECT_EQ(read.Target, KV::InvalidEntity);
    EXPECT_EQ(read.SpecialTarget, KV::InvalidEntity);
    EXPECT_TRUE(read.IsActive);
    EXPECT_TRUE(read.IsInAction);
    EXPECT_TRUE(read.HasAttacked);
    EXPECT_FALSE(read.IsDead);
    EXPECT_FLOAT_EQ(read.TotalTimer, 2.0f);
    EXPECT_FLOAT_EQ(read.ElapsedTime, 0.5f);
    EXPECT_EQ(read.PrevAction, 1);
    EXPECT_EQ(read.CurrAction, 2);
    EXPECT_EQ(read.state, 1);
}

TEST(BoardRecordJson, KeyOrderInTheFileDoesNotMatter) {
    // Members are found by name in any order, and an unknown key is ignored.
    const GridTile tile = FromJson<GridTile>(R"({"GridWeight": 255, "SpecialType": 1, "Clearance": 4, "Y": 7,
        "TerrainType": 5, "X": -3, "FractionType": 2, "PathfindingType": 1, "Unknown": "ignored"})",
                                             GridTile());
    ExpectSameTile(tile, SampleTile());
}

TEST(BoardRecordJson, ByteFieldsKeepTheLowByteAndFloatsTakeIntegers) {
    std::string printed;
    // A value up to 4294967295 keeps its low byte: 257 becomes 1, 300 becomes 44, 256 becomes 0,
    // and 4294967295 and 511 both become 255. A wider or negative value is out of range instead
    // (see the next test).
    const GridTile tile = FromJson<GridTile>(R"({"X": -5, "Y": -1, "PathfindingType": 257, "FractionType": 300,
        "TerrainType": 256, "SpecialType": 4294967295, "Clearance": 1, "GridWeight": 511})",
                                             GridTile(), &printed);
    EXPECT_EQ(tile.X, -5);
    EXPECT_EQ(tile.Y, -1);
    EXPECT_EQ(tile.PathfindingType, 1);
    EXPECT_EQ(tile.FractionType, 44);
    EXPECT_EQ(tile.TerrainType, 0);
    EXPECT_EQ(tile.SpecialType, 255);
    EXPECT_EQ(tile.GridWeight, 255);
    EXPECT_EQ(printed, ""); // nothing broken: the low byte is the stored value

    const CharacterData who = FromJson<CharacterData>(R"({"FractionType": 257, "ClassType": 1, "Direction": 2})",
                                                      CharacterData());
    EXPECT_EQ(who.FractionType, 1);

    // Every Stats number here is an integer, and float fields such as BaseHealth take them.
    const Stats stats = FromJson<Stats>(R"({"BaseHealth": 110, "CurrentHealth": 110, "BasePhyAtt": 1,
        "PhyAtt": 1, "BaseMagAtt": 1, "MagAtt": 1, "BaseRange": 1, "Range": 1, "Courage": 1, "Stamina": 1,
        "Faith": 1, "Variance": 0, "Weight": 0})",
                                        Stats());
    EXPECT_EQ(stats.BaseHealth, 110.0f);
}

// Each broken member is named on the component's one line and keeps the value
// the record had before the read.
TEST(BoardRecordJson, BrokenMembersKeepTheirValuesAndAreNamed) {
    struct Case {
        const char* json;
        const char* named;
    };
    // "-3", 1.5 and true are not integers. 2147483648 is one past the largest int32 value. -1 and
    // 4294967296 fall outside what a byte field accepts.
    const Case cases[] = {
        {R"({"Y": 7, "PathfindingType": 1, "FractionType": 2, "TerrainType": 5, "SpecialType": 1,
             "Clearance": 4, "GridWeight": 255})",
         "\"X\" missing"},
        {R"({"X": "-3", "Y": 7, "PathfindingType": 1, "FractionType": 2, "TerrainType": 5, "SpecialType": 1,
             "Clearance": 4, "GridWeight": 255})",
         "\"X\" is not an integer"},
        {R"({"X": 1.5, "Y": 7, "PathfindingType": 1, "FractionType": 2, "TerrainType": 5, "SpecialType": 1,
             "Clearance": 4, "GridWeight": 255})",
         "\"X\" is not an integer"},
        {R"({"X": 2147483648, "Y": 7, "PathfindingType": 1, "FractionType": 2, "TerrainType": 5,
             "SpecialType": 1, "Clearance": 4, "GridWeight": 255})",
         "\"X\" is out of range"},
        {R"({"X": -3, "Y": 7, "PathfindingType": -1, "FractionType": 2, "TerrainType": 5, "SpecialType": 1,
             "Clearance": 4, "GridWeight": 255})",
         "\"PathfindingType\" is out of range"},
        {R"({"X": -3, "Y": 7, "PathfindingType": 4294967296, "FractionType": 2, "TerrainType": 5,
             "SpecialType": 1, "Clearance": 4, "GridWeight": 255})",
         "\"PathfindingType\" is out of range"},
        {R"({"X": -3, "Y": 7, "PathfindingType": true, "FractionType": 2, "TerrainType": 5, "SpecialType": 1,
             "Clearance": 4, "GridWeight": 255})",
         "\"PathfindingType\" is not an integer"},
    };
    // X = 11 and PathfindingType = 0 differ from every case's text, so a kept value tells a
    // rejected member from a read one.
    GridTile start = SampleTile();
    start.X = 11;
    start.PathfindingType = 0;
    for (const Case& c : cases) {
        std::string printed;
        const GridTile tile = FromJson<GridTile>(c.json, start, &printed);
        EXPECT_EQ(Lines(printed), 1) << printed;
        // Each report names the record's type with this exact text.
        EXPECT_NE(printed.find("struct KV::COMPONENT::GridTile"), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.named), std::string::npos) << printed;
        // A named member keeps start's value and an unnamed one takes the value in the text.
        EXPECT_EQ(tile.X, printed.find("\"X\"") != std::string::npos ? 11 : -3) << c.json;
        EXPECT_EQ(tile.PathfindingType, printed.find("\"PathfindingType\"") != std::string::npos ? 0 : 1) << c.json;
        EXPECT_EQ(tile.GridWeight, 255);
    }

    std::string printed;
    // One read with three problems still prints a single line; each rejected or missing member
    // keeps the default 0 or false, and good members are still read.
    const PathfindingBoard board =
        FromJson<PathfindingBoard>(R"({"NumOfTilesWidth": 30, "TileWidth": "100", "TileHeight": 100,
        "isBoardSetUp": 1})",
                                   PathfindingBoard(), &printed);
    EXPECT_EQ(Lines(printed), 1) << printed;
    for (const char* named : {"\"NumOfTilesHeight\" missing", "\"TileWidth\" is not an integer",
                              "\"isBoardSetUp\" is not true or false"})
        EXPECT_NE(printed.find(named), std::string::npos) << printed;
    EXPECT_EQ(board.NumOfTilesWidth, 30);
    EXPECT_EQ(board.NumOfTilesHeight, 0);
    EXPECT_EQ(board.TileWidth, 0);
    EXPECT_EQ(board.TileHeight, 100);
    EXPECT_FALSE(board.isBoardSetUp);

    // "fast" is not a number and 1e300 does not fit a float, so both keep the constructor's
    // values, while Speed 3 is read.
    const Movement move = FromJson<Movement>(R"({"MovementSpeed": "fast", "AttackSpeed": 1e300, "Base_speed": 2,
        "Speed": 3})",
                                             Movement(4, 8), &printed);
    EXPECT_NE(printed.find("\"MovementSpeed\" is not a number"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"AttackSpeed\" is out of range"), std::string::npos) << printed;
    EXPECT_FLOAT_EQ(move.MovementSpeed, 0.5f);
    EXPECT_FLOAT_EQ(move.AttackSpeed, 1.0f);
    EXPECT_FLOAT_EQ(move.Speed, 3.0f);

    // A top-level array is rejected whole with a single "not an object" line.
    FromJson<AIData>("[1, 2]", AIData(1.0f), &printed);
    EXPECT_EQ(Lines(printed), 1);
    EXPECT_NE(printed.find("not an object"), std::string::npos) << printed;
}

// Builds {"Actions": [...]} holding `count` copies of one entry, separated by commas.
std::string ActionsJson(int count, const char* entry = R"({"action": 1, "filter": 2, "active": true,
    "delayed": false, "timer": 0.5})") {
    std::string text = R"({"Actions": [)";
    for (int i = 0; i < count; ++i) {
        text += i ? ", " : "";
        text += entry;
    }
    return text + "]}";
}

TEST(BoardRecordJson, ActionsFillTheListFromTheFront) {
    std::string printed;
    // Entries fill slots from index 0; slots past the text stay default.
    const ActionList three = FromJson(ActionsJson(3), ActionList(), &printed);
    EXPECT_EQ(printed, "");
    const ActionListEntry read(1, 2, true, false, 0.5f);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(three.Actions[i], i < 3 ? read : ActionListEntry()) << i;

    // With 11 entries, all ten slots are read and the overflow is reported as one line naming the
    // count.
    const ActionList eleven = FromJson(ActionsJson(11), ActionList(), &printed);
    EXPECT_EQ(Lines(printed), 1) << printed;
    EXPECT_NE(printed.find("holds 11 entries"), std::string::npos) << printed;
    for (const ActionListEntry& entry : eleven.Actions)
        EXPECT_EQ(entry, read);

    // A broken entry keeps what it had; its neighbours are read.
    const ActionList broken =
        FromJson<ActionList>(R"({"Actions": [{"action": 0, "filter": 13, "active": true, "delayed": false,
        "timer": 1}, 7, {"action": 300, "filter": "x", "active": true, "delayed": true}]})",
                             ActionList(), &printed);
    EXPECT_EQ(Lines(printed), 1) << printed;
    for (const char* named : {"\"Actions[1]\" is not an object", "\"Actions[2].filter\" is not an integer",
                              "\"Actions[2].timer\" missing"})
        EXPECT_NE(printed.find(named), std::string::npos) << printed;
    EXPECT_EQ(broken.Actions[0], ActionListEntry(0, 13, true, false, 1.0f));
    EXPECT_EQ(broken.Actions[1], ActionListEntry());
    EXPECT_EQ(broken.Actions[2], ActionListEntry(44, 15, true, true, 0.0f));

    // An object where the array belongs leaves every slot as it was.
    const ActionList notArray = FromJson<ActionList>(R"({"Actions": {"action": 1}})", ActionList(), &printed);
    EXPECT_NE(printed.find("\"Actions\" is not an array"), std::string::npos) << printed;
    EXPECT_EQ(notArray.Actions, ActionList().Actions);
}

TEST(BoardRecordConstructors, SetTheDocumentedValues) {
    const CharacterData who(2);
    EXPECT_EQ(who.FractionType, 1);
    EXPECT_EQ(who.ClassType, 2);
    EXPECT_EQ(who.Direction, 2);

    const TerrainData terrain(3);
    EXPECT_EQ(terrain.TerrainType, 3);
    EXPECT_EQ(terrain.TerrainWeight, 1);

    const GridData grid(4, 5, 0.5f, -0.5f);
    EXPECT_EQ(grid.XPos, 4);
    EXPECT_EQ(grid.YPos, 5);
    EXPECT_EQ(grid.XOffset, 0.5f);
    EXPECT_EQ(grid.YOffset, -0.5f);
    EXPECT_EQ(grid.Clearance, 1);

    const TempGridData temp(6.0f);
    EXPECT_EQ(temp.ElapsedTime, 0.0f);
    EXPECT_EQ(temp.LifeTime, 6.0f);

    // The arguments fill both the base and the current value of each pair, while Courage, Stamina,
    // Faith and Weight are fixed by the constructor.
    const Stats stats(100, 10, 20, 5, 3, 0.1f);
    EXPECT_EQ(stats.BaseHealth, 100);
    EXPECT_EQ(stats.CurrentHealth, 100);
    EXPECT_EQ(stats.BasePhyAtt, 10);
    EXPECT_EQ(stats.PhyAtt, 10);
    EXPECT_EQ(stats.BaseMagAtt, 20);
    EXPECT_EQ(stats.MagAtt, 20);
    EXPECT_EQ(stats.BaseDefence, 5);
    EXPECT_EQ(stats.Defence, 5);
    EXPECT_EQ(stats.BaseRange, 3);
    EXPECT_EQ(stats.Range, 3);
    EXPECT_EQ(stats.Courage, 7);
    EXPECT_EQ(stats.Stamina, 5);
    EXPECT_EQ(stats.Faith, 3);
    EXPECT_EQ(stats.Weight, 0);
    EXPECT_FLOAT_EQ(stats.Variance, 0.1f);

    const Movement move(4, 8);
    EXPECT_EQ(move.MovementSpeed, 0.5f);
    EXPECT_EQ(move.AttackSpeed, 1.0f);
    EXPECT_EQ(move.Base_speed, 1.0f);
    EXPECT_EQ(move.Speed, 1.0f);
    EXPECT_EQ(move.SpeedChangeTimer, 0.0f);

    const AIData ai(0.75f);
    EXPECT_TRUE(ai.IsActive);
    EXPECT_TRUE(ai.IsInAction);
    EXPECT_FALSE(ai.HasAttacked);
    EXPECT_FALSE(ai.IsDead);
    EXPECT_EQ(ai.TotalTimer, 0.75f);
    EXPECT_EQ(ai.PrevAction, 24);
    EXPECT_EQ(ai.CurrAction, 2);
    EXPECT_EQ(ai.state, 0);
    EXPECT_EQ(ai.Target, KV::InvalidEntity);

    for (const ActionListEntry& entry : ActionList().Actions)
        EXPECT_EQ(entry, ActionListEntry(24, 15, false, false, 0.0f));
    std::array<ActionListEntry, 10> entries{};
    entries[0] = ActionListEntry(0, 15, true, false, 9.0f);
    entries[1] = ActionListEntry(1, 15, false, true, 9.0f);
    entries[2].timer = 9.0f; // an empty slot keeps its timer
    // The list's 2.0 timer replaces the timers of the entries set to actions 0 and 1, whichever of
    // their flags is set.
    const ActionList list(entries, 2.0f);
    EXPECT_EQ(list.Actions[0], ActionListEntry(0, 15, true, false, 2.0f));
    EXPECT_EQ(list.Actions[1], ActionListEntry(1, 15, false, true, 2.0f));
    EXPECT_EQ(list.Actions[2].timer, 9.0f);
    EXPECT_EQ(list.Actions[3], ActionListEntry());

    // The constructor arguments are the killed entity, then its fraction type, then its class
    // type.
    const KV::EVENT::CharacterKilled killed(KV::Entity{9, 2}, 1, 4);
    EXPECT_EQ(killed.entity, (KV::Entity{9, 2}));
    EXPECT_EQ(killed.FractionType, 1);
    EXPECT_EQ(killed.ClassType, 4);

    // Prototypes: everything zero but the action list's empty slots.
    const GridTile tile;
    EXPECT_EQ(tile.GridWeight, 0);
    EXPECT_EQ(tile.SpecialType, 0);
    const PathfindingBoard board;
    EXPECT_EQ(board.NumOfTilesWidth, 0);
    EXPECT_FALSE(board.isBoardSetUp);
}

} // namespace
