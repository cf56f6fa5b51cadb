#include "kv/app/GameSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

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

TEST_P(ParseSettings, ReadsEachMemberOrKeepsItsDefault)
{
    const SettingsCase& c = GetParam();
    const KV::GameSettings s = KV::ParseGameSettings(c.text);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    EXPECT_EQ(s.windowWidth, c.width);
    EXPECT_EQ(s.windowHeight, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSettings,
    ::testing::Values(
        SettingsCase{"written_order", R"({"Fullscreen": true, "Window Width": 800, "Window Height": 600})", true, 800, 600},
        SettingsCase{"reordered", R"({"Window Height": 600, "Fullscreen": true, "Window Width": 800})", true, 800, 600},
        SettingsCase{"extra_members", R"({"Vsync": 1, "Window Width": 1024, "Window Height": 768, "Fullscreen": false, "x": [1]})", false, 1024, 768},
        SettingsCase{"missing_height", R"({"Fullscreen": true, "Window Width": 800})", true, 800, 720},
        SettingsCase{"wrong_types", R"({"Fullscreen": "yes", "Window Width": 800.5, "Window Height": "600"})", false, 1280, 720},
        SettingsCase{"non_positive_size", R"({"Window Width": 0, "Window Height": -5})", false, 1280, 720},
        SettingsCase{"not_json", "Fullscreen=true", false, 1280, 720},
        SettingsCase{"not_an_object", "[true, 800, 600]", false, 1280, 720},
        SettingsCase{"empty", "", false, 1280, 720}),
    [](const auto& info) { return std::string(info.param.name); });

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
        folder = std::filesystem::temp_directory_path() /
                 ("tessaril_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(SettingsFile, MissingFileIsWrittenByteForByte)
{
    const KV::GameSettings s = KV::LoadOrCreateGameSettings(folder.string());
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(s.windowHeight, 720);
    EXPECT_EQ(ReadFile(folder / "config.ini"),
              "{\r\n    \"Fullscreen\": false,\r\n    \"Window Width\": 1280,\r\n    \"Window Height\": 720\r\n}");
}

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

TEST_F(SettingsFile, NameDifferingOnlyInCaseIsNotTheSettingsFile)
{
    std::ofstream(folder / "Config.ini", std::ios::binary) << "{\"Window Width\": 640}";
    const KV::GameSettings s = KV::LoadOrCreateGameSettings(folder.string());
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_TRUE(std::filesystem::exists(folder / "config.ini"));
    EXPECT_EQ(ReadFile(folder / "Config.ini"), "{\"Window Width\": 640}");
}

} // namespace
