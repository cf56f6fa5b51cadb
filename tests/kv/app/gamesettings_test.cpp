/*
 * Checks how game settings are read from JSON text and from a config.ini file in a given folder.
 * Parsed text gives windowed mode at 1280 by 720 for any member that is missing, of the wrong type
 * or out of range, and each member is judged on its own. Sizes must be whole numbers from 1 to
 * 16384. Loading writes a default file when none exists, but leaves any existing entry untouched
 * and reports on standard output, which the tests capture: a broken file, an unreadable file, a
 * link or a folder. The SettingsFile fixture gives each test its own empty temporary folder and
 * removes it afterwards.
 */
#include "kv/app/GameSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// One parse case: name becomes the test's suffix, text is fed to the parser, and the last three
// fields are the values expected back.
struct SettingsCase
{
    const char* name;
    const char* text;
    bool fullscreen;
    int width;
    int height;
};

class ParseSettings : public ::testing::TestWithParam<SettingsCase>
{
};

// All three members are compared in every case, so a case also shows that a rejected member does
// not disturb the ones beside it.
TEST_P(ParseSettings, ReadsEachMemberOrKeepsItsDefault)
{
    const SettingsCase& c = GetParam();
    const KV::GameSettings s = KV::ParseGameSettings(c.text);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    EXPECT_EQ(s.windowWidth, c.width);
    EXPECT_EQ(s.windowHeight, c.height);
}

// The range is inclusive at both ends: 16384 and 1 are kept, while 16385, 0 and -5 fall back. A
// width of 800.5 or "600" as a string is rejected rather than rounded or converted. 4294967296 is
// 2 to the 32 and must not wrap into a small width. Text that is not an object, or is empty, gives
// every default.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSettings,
    ::testing::Values(
        SettingsCase{"written_order", R"({"Fullscreen": true, "Window Width": 800, "Window Height": 600})", true, 800, 600},
        SettingsCase{"reordered", R"({"Window Height": 600, "Fullscreen": true, "Window Width": 800})", true, 800, 600},
        SettingsCase{"extra_members", R"({"Vsync": 1, "Window Width": 1024, "Window Height": 768, "Fullscreen": false, "x": [1]})", false, 1024, 768},
        SettingsCase{"missing_height", R"({"Fullscreen": true, "Window Width": 800})", true, 800, 720},
        SettingsCase{"wrong_types", R"({"Fullscreen": "yes", "Window Width": 800.5, "Window Height": "600"})", false, 1280, 720},
        SettingsCase{"non_positive_size", R"({"Window Width": 0, "Window Height": -5})", false, 1280, 720},
        SettingsCase{"largest_size", R"({"Window Width": 16384, "Window Height": 1})", false, 16384, 1},
        SettingsCase{"beyond_any_window", R"({"Window Width": 16385, "Window Height": 65535})", false, 1280, 720},
        SettingsCase{"int_limits", R"({"Window Width": 2147483647, "Window Height": -2147483648})", false, 1280, 720},
        SettingsCase{"beyond_int", R"({"Window Width": 4294967296, "Window Height": 100000})", false, 1280, 720},
        SettingsCase{"not_json", "Fullscreen=true", false, 1280, 720},
        SettingsCase{"not_an_object", "[true, 800, 600]", false, 1280, 720},
        SettingsCase{"empty", "", false, 1280, 720}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the whole file in binary mode, so the CRLF line ends the loader writes come back unchanged
// for byte comparison.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random seed and the test name keep concurrent runs and different tests out of each
        // other's folders. The removal first clears anything left by a run that stopped before
        // TearDown.
        folder = std::filesystem::temp_directory_path() /
                 ("tessaril_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // remove_all deletes symbolic links themselves without following them, so the links made below
    // never lead it into their targets.
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

// Only the width is out of range: it falls back to 1280 while the valid height of 600 is kept, and
// exactly one line names the member.
TEST(ParseSettingsText, OutOfRangeSizeIsReportedLikeOtherBadMembers)
{
    testing::internal::CaptureStdout();
    const KV::GameSettings s = KV::ParseGameSettings(R"({"Fullscreen": false, "Window Width": 40000, "Window Height": 600})");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(s.windowHeight, 600);
    EXPECT_EQ(out, "config.ini: \"Window Width\" is not an integer from 1 to 16384, using its default\n");
}

// Any nesting depth gives the defaults and one line, never a crash.
TEST(ParseSettingsText, DeeplyNestedTextGivesTheDefaults)
{
    // Three shapes: 200 K unclosed brackets, 100 K balanced brackets, and brackets nested under a
    // member. Each must give the defaults and print exactly one line.
    for (const std::string& text : {std::string(200 * 1024, '['),
                                    std::string(100 * 1024, '[') + std::string(100 * 1024, ']'),
                                    "{\"Window Width\": " + std::string(100 * 1024, '[')}) {
        testing::internal::CaptureStdout();
        const KV::GameSettings s = KV::ParseGameSettings(text);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(s.windowWidth, 1280);
        EXPECT_EQ(s.windowHeight, 720);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

// The file written has CRLF line ends, four-space indents and no newline after the closing brace,
// and its values match the defaults returned.
TEST_F(SettingsFile, MissingFileIsWrittenByteForByte)
{
    const KV::GameSettings s = KV::LoadOrCreateGameSettings(folder.string());
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(s.windowHeight, 720);
    EXPECT_EQ(ReadFile(folder / "config.ini"),
              "{\r\n    \"Fullscreen\": false,\r\n    \"Window Width\": 1280,\r\n    \"Window Height\": 720\r\n}");
}

// A trailing slash on the folder is accepted. The missing height comes from its default, yet the
// file is not rewritten to add it.
TEST_F(SettingsFile, ExistingFileIsReadAndNeverRewritten)
{
    const std::string text = "{\"Window Width\": 640, \"Fullscreen\": true}";
    std::ofstream(folder / "config.ini", std::ios::binary) << text;
    const KV::GameSettings s = KV::LoadOrCreateGameSettings(folder.string() + "/");
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.windowWidth, 640);
    EXPECT_EQ(s.windowHeight, 720);
    EXPECT_EQ(ReadFile(folder / "config.ini"), text);
}

TEST_F(SettingsFile, BrokenFileIsKeptAsItIs)
{
    const std::string text = "{ broken";
    std::ofstream(folder / "config.ini", std::ios::binary) << text;
    const KV::GameSettings s = KV::LoadOrCreateGameSettings(folder.string());
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(ReadFile(folder / "config.ini"), text);
}

// On a case-sensitive file system, Config.ini is another file: it is ignored, left as it was, and
// config.ini is created beside it.
TEST_F(SettingsFile, NameDifferingOnlyInCaseIsNotTheSettingsFile)
{
    std::ofstream(folder / "Config.ini", std::ios::binary) << "{\"Window Width\": 640}";
    const KV::GameSettings s = KV::LoadOrCreateGameSettings(folder.string());
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_TRUE(std::filesystem::exists(folder / "config.ini"));
    EXPECT_EQ(ReadFile(folder / "Config.ini"), "{\"Window Width\": 640}");
}

// Something named config.ini that cannot be read is the player's: it is
// reported by name and left exactly as it is.
TEST_F(SettingsFile, UnreadableFileIsReportedAndKept)
{
    const std::filesystem::path path = folder / "config.ini";
    const std::string text = "{\"Window Width\": 640}";
    std::ofstream(path, std::ios::binary) << text;
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // A user such as root can still read the file with no permissions, so the test cannot fail the
    // read. It restores the permissions and skips.
    if (access(path.c_str(), R_OK) == 0) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        GTEST_SKIP() << "this user reads files whatever their permissions";
    }
    testing::internal::CaptureStdout();
    const KV::GameSettings s = KV::LoadOrCreateGameSettings(folder.string());
    const std::string out = testing::internal::GetCapturedStdout();
    // Permissions are restored before ReadFile, which would otherwise fail to read the file it
    // checks.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(out, "config.ini: " + (folder / "config.ini").string() + " cannot be read, using the default settings\n");
    EXPECT_EQ(ReadFile(path), text);
}

// A file that opens but fails every read (an I/O error; /proc/self/mem at
// offset 0) is reported and kept as well, for any user.
TEST_F(SettingsFile, FileThatOpensButFailsToReadIsReportedAndKept)
{
    const std::filesystem::path path = folder / "config.ini";
    std::filesystem::create_symlink("/proc/self/mem", path);
    testing::internal::CaptureStdout();
    const KV::GameSettings s = KV::LoadOrCreateGameSettings(folder.string());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(out, "config.ini: " + path.string() + " cannot be read, using the default settings\n");
    // The link still names its old target, so the loader neither replaced the link nor wrote a
    // default through it.
    EXPECT_EQ(std::filesystem::read_symlink(path), "/proc/self/mem");
}

// A symbolic link to itself exists but opens as nothing (root included).
TEST_F(SettingsFile, LinkThatCannotBeOpenedIsReportedAndKept)
{
    const std::filesystem::path path = folder / "config.ini";
    std::filesystem::create_symlink("config.ini", path);
    testing::internal::CaptureStdout();
    const KV::GameSettings s = KV::LoadOrCreateGameSettings(folder.string());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(out, "config.ini: " + path.string() + " cannot be read, using the default settings\n");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::read_symlink(path), "config.ini");
}

TEST_F(SettingsFile, FolderNamedConfigIsReportedAndKept)
{
    const std::filesystem::path path = folder / "config.ini";
    // A folder gets a message of its own, different from the one for an unreadable file.
    std::filesystem::create_directory(path);
    testing::internal::CaptureStdout();
    const KV::GameSettings s = KV::LoadOrCreateGameSettings(folder.string());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(out, "config.ini: " + path.string() + " is a folder, not a file, using the default settings\n");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

} // namespace
