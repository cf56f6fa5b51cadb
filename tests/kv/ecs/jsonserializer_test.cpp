/*
 * Tests the JSON file layer. JsonWriter streams values into a file with four-space indentation.
 * JsonReader loads a file and reports separately whether it was read and whether it parsed.
 * ReadSerialList and WriteSerialList move a vector of objects through a top-level "Serial" array.
 * Counter is the element type and supplies Serialize and Deserialize. Each test works in its own
 * temporary folder, which TearDown removes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "kv/ecs/JsonSerializer.h"

namespace {

struct Counter {
    int value = 0;
    void Serialize(KV::PrettyWriter& writer) const
    {
        writer.StartObject();
        writer.Key("value");
        writer.Int(value);
        writer.EndObject();
    }
    void Deserialize(const KV::JsonValue& json)
    {
        // Object, member and type are all checked before reading, so a mismatched element keeps
        // its old value instead of failing.
        if (json.IsObject() && json.HasMember("value") && json["value"].IsInt())
            value = json["value"].GetInt();
    }
};

class JsonFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name make the folder unique to each run and each test, so
        // concurrent runs never share files.
        folder = std::filesystem::temp_directory_path() /
                 ("kv_json_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string PathOf(const char* name) const { return (folder / name).string(); }
    std::string ReadText(const char* name) const
    {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteText(const char* name, const std::string& text) const
    {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    std::filesystem::path folder;
};

TEST_F(JsonFileTest, WriterIndentsByFourBlanksAndTruncates)
{
    // Pre-filling with 200 bytes checks that the writer truncates; otherwise old content would
    // follow the closing brace.
    WriteText("out.json", std::string(200, 'x'));
    {
        KV::JsonWriter writer(PathOf("out.json"));
        ASSERT_TRUE(writer.IsOpen());
        writer.StartObject();
        writer.Key("a");
        // The largest uint64 value must be written in full, with no sign or exponent.
        writer.Uint64(18446744073709551615ull);
        writer.Key("b");
        writer.Float(0.5f);
        writer.Key("c");
        writer.StartArray();
        writer.EndArray();
        writer.Key("d");
        writer.False();
        writer.Key("e");
        writer.String("NULL");
        writer.EndObject();
    }
    // Read after the block has destroyed the writer. The expected text has no newline after the
    // final brace.
    EXPECT_EQ(ReadText("out.json"),
              "{\n    \"a\": 18446744073709551615,\n    \"b\": 0.5,\n    \"c\": [],\n    \"d\": false,\n    \"e\": \"NULL\"\n}");
}

TEST_F(JsonFileTest, WriterIntoAnUncreatableFileDropsEverything)
{
    KV::JsonWriter writer(PathOf("missing/out.json"));
    EXPECT_FALSE(writer.IsOpen());
    writer.StartObject();
    writer.EndObject();
    // A missing parent folder is not created, and calls on a writer that failed to open are simply
    // dropped.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(JsonFileTest, ReaderRejectsMissingAndBrokenFiles)
{
    EXPECT_FALSE(KV::JsonReader(PathOf("none.json")).IsOpen());
    WriteText("broken.json", "{\"a\": ");
    KV::JsonReader broken(PathOf("broken.json"));
    EXPECT_TRUE(broken.IsOpen());
    // The file exists, so IsOpen is true, but its JSON is cut short, so IsValid is false.
    EXPECT_FALSE(broken.IsValid());
    WriteText("good.json", "{\"a\": 1}");
    KV::JsonReader good(PathOf("good.json"));
    ASSERT_TRUE(good.IsValid());
    EXPECT_EQ(good.GetDocument()["a"].GetInt(), 1);
}

// A file that opens but fails every read (an I/O error) is a read failure,
// not a JSON error, and says so in the list reader's line.
TEST_F(JsonFileTest, ReaderTellsAnUnreadableFileFromABrokenOne)
{
    std::filesystem::create_symlink("/proc/self/mem", folder / "io.json");
    KV::JsonReader file(PathOf("io.json"));
    // IsOpen is false for a file whose reads fail, so it reports whether the content was read, and
    // ReadResult tells Unreadable apart from Missing.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(file.ReadResult(), platform::FileRead::Unreadable);
    EXPECT_EQ(KV::JsonReader(PathOf("none.json")).ReadResult(), platform::FileRead::Missing);

    std::vector<Counter> list(2);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(KV::ReadSerialList(PathOf("io.json"), list));
    // The printed line names the path and gives the read failure as the cause, not a parse error.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "JSON list " + PathOf("io.json") + " not read: cannot be read\n");
}

TEST_F(JsonFileTest, ListRoundTripsThroughSerial)
{
    std::vector<Counter> written{{3}, {-7}, {42}};
    KV::WriteSerialList(PathOf("list.json"), written);
    EXPECT_NE(ReadText("list.json").find("\"Serial\": ["), std::string::npos);

    std::vector<Counter> read(3);
    ASSERT_TRUE(KV::ReadSerialList(PathOf("list.json"), read));
    EXPECT_EQ(read[0].value, 3);
    EXPECT_EQ(read[1].value, -7);
    EXPECT_EQ(read[2].value, 42);
}

TEST_F(JsonFileTest, ListReadStopsAtTheShorterSide)
{
    WriteText("two.json", "{\"Serial\": [{\"value\": 1}, {\"value\": 2}]}");
    std::vector<Counter> three{{9}, {9}, {9}};
    // Reading fills the smaller of array length and vector size: here two elements, and the third
    // keeps its 9.
    ASSERT_TRUE(KV::ReadSerialList(PathOf("two.json"), three));
    EXPECT_EQ(three[0].value, 1);
    EXPECT_EQ(three[1].value, 2);
    EXPECT_EQ(three[2].value, 9);

    std::vector<Counter> one{{9}};
    ASSERT_TRUE(KV::ReadSerialList(PathOf("two.json"), one));
    // Only one element is read from the two-element array; the surplus is ignored.
    EXPECT_EQ(one[0].value, 1);
}

TEST_F(JsonFileTest, ListReadRefusesAFileWithoutTheArray)
{
    std::vector<Counter> list{{5}};
    // "Serial" that is not an array, no "Serial" key, a top-level array and unparseable text: each
    // case fails, prints, and leaves the list untouched.
    for (const char* text : {"{\"Serial\": 3}", "{}", "[1]", "not json"}) {
        WriteText("bad.json", text);
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(KV::ReadSerialList(PathOf("bad.json"), list)) << text;
        EXPECT_FALSE(::testing::internal::GetCapturedStdout().empty()) << text;
        EXPECT_EQ(list[0].value, 5);
    }
}

} // namespace
