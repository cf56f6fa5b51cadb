#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "kv/audio/AudioComponents.h"
#include "kv/audio/AudioEvents.h"

namespace {

using KV::COMPONENT::SFXSetting;
using KV::COMPONENT::SFXSource;
using KV::COMPONENT::SongSetting;
using KV::COMPONENT::SongSource;

template <class T>
std::string Write(const T& component)
{
    std::ostringstream text;
    KV::JsonOutputStream stream(text);
    KV::PrettyWriter writer(stream);
    component.Serialize(writer);
    return text.str();
}

KV::JsonDocument Parse(const char* text)
{
    KV::JsonDocument document;
    document.Parse(text);
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

// Reads `text` into the component and returns what was printed.
template <class T>
std::string Read(T& component, const char* text)
{
    const KV::JsonDocument document = Parse(text);
    ::testing::internal::CaptureStdout();
    component.Deserialize(document);
    return ::testing::internal::GetCapturedStdout();
}

TEST(AudioComponents, SFXSettingWritesItsFourKeysInOrderAndReadsThemBack)
{
    SFXSetting setting;
    setting.minVolume = 0.25f;
    setting.maxVolume = 0.75f;
    setting.minPitch = -2.0f;
    setting.maxPitch = 3.5f;
    const std::string text = Write(setting);
    EXPECT_EQ(text, "{\n    \"minVolume\": 0.25,\n    \"maxVolume\": 0.75,\n    \"minPitch\": -2.0,\n"
                    "    \"maxPitch\": 3.5\n}");

    SFXSetting read;
    EXPECT_EQ(Read(read, text.c_str()), "");
    EXPECT_EQ(read.minVolume, setting.minVolume);
    EXPECT_EQ(read.maxVolume, setting.maxVolume);
    EXPECT_EQ(read.minPitch, setting.minPitch);
    EXPECT_EQ(read.maxPitch, setting.maxPitch);
}

TEST(AudioComponents, SFXSettingKeepsValuesOfMissingOrMistypedKeys)
{
    SFXSetting setting;
    setting.maxPitch = 4.0f;
    const std::string printed = Read(setting, R"({"minVolume": 0.5, "maxVolume": "loud", "minPitch": 1})");
    EXPECT_EQ(setting.minVolume, 0.5f);
    EXPECT_EQ(setting.maxVolume, 0.0f);
    EXPECT_EQ(setting.minPitch, 1.0f);
    EXPECT_EQ(setting.maxPitch, 4.0f);
    EXPECT_NE(printed.find("maxVolume"), std::string::npos);
    EXPECT_NE(printed.find("maxPitch"), std::string::npos);

    EXPECT_NE(Read(setting, "[1, 2]"), "");
    EXPECT_EQ(setting.minVolume, 0.5f);

    // Beyond a float's range: kept, or the next save could not be written.
    EXPECT_NE(Read(setting, R"({"minVolume": 1e300, "maxVolume": -1e39})"), "");
    EXPECT_EQ(setting.minVolume, 0.5f);
    EXPECT_EQ(setting.maxVolume, 0.0f);
    SongSetting song;
    EXPECT_NE(Read(song, R"({"volume": 1e300})"), "");
    EXPECT_EQ(song.volume, 0.0f);
}

TEST(AudioComponents, SongSettingReadWithoutVolumePlaysAtFullVolume)
{
    EXPECT_EQ(SongSetting{}.volume, 0.0f);
    SongSetting song;
    Read(song, "{}");
    EXPECT_EQ(song.volume, 1.0f);
    Read(song, R"({"volume": 0.3})");
    EXPECT_FLOAT_EQ(song.volume, 0.3f);
    EXPECT_EQ(Write(song), "{\n    \"volume\": 0.30000001192092898\n}");
}

TEST(AudioComponents, SourceReadsNamesInOrderAndItsFlags)
{
    SFXSource source;
    source.sources = {"Old"};
    source.is3d = true;
    source.isLoaded = true;
    Read(source, R"({"sources": ["A", "B"]})");
    EXPECT_EQ(source.sources, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(source.is3d);     // absent: false
    EXPECT_TRUE(source.isLoaded);  // absent: kept

    Read(source, R"({"is3d": true, "isLoaded": false})");
    EXPECT_TRUE(source.sources.empty());
    EXPECT_TRUE(source.is3d);
    EXPECT_FALSE(source.isLoaded);
}

TEST(AudioComponents, SourceRoundTripsAndClonesEveryField)
{
    SongSource song;
    song.sources = {"NormalBattleBGM", "Boss"};
    song.isLoaded = true;
    const std::string text = Write(song);
    EXPECT_EQ(text, "{\n    \"sources\": [\n        \"NormalBattleBGM\",\n        \"Boss\"\n    ],\n"
                    "    \"is3d\": false,\n    \"isLoaded\": true\n}");

    const std::unique_ptr<KV::ISharedComponentData> clone(song.Clone());
    auto* copy = dynamic_cast<SongSource*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sources, song.sources);
    EXPECT_TRUE(copy->isLoaded);

    const std::unique_ptr<KV::ISharedComponentData> effect(SFXSource{}.Clone());
    EXPECT_NE(dynamic_cast<SFXSource*>(effect.get()), nullptr);

    SongSource read;
    Read(read, text.c_str());
    EXPECT_EQ(read.sources, song.sources);
    EXPECT_TRUE(read.isLoaded);
}

TEST(AudioComponents, SourceReportsMistypedMembersAndKeepsWhatIsSound)
{
    SFXSource source;
    source.isLoaded = true;
    std::string printed = Read(source, R"({"sources": "Hit", "is3d": 1, "isLoaded": "no"})");
    EXPECT_TRUE(source.sources.empty());
    EXPECT_FALSE(source.is3d);
    EXPECT_TRUE(source.isLoaded);
    EXPECT_NE(printed.find("sources"), std::string::npos);
    EXPECT_NE(printed.find("is3d"), std::string::npos);
    EXPECT_NE(printed.find("isLoaded"), std::string::npos);

    printed = Read(source, R"({"sources": ["Hit", 3, "Miss"]})");
    EXPECT_EQ(source.sources, (std::vector<std::string>{"Hit", "Miss"}));
    EXPECT_NE(printed, "");
}

TEST(AudioEvents, CarryTheirNameAndEntity)
{
    const KV::EVENT::SFXPlayEvent effect("Hit", KV::Entity{3, 1});
    EXPECT_EQ(effect.name, "Hit");
    EXPECT_EQ(effect.entity, (KV::Entity{3, 1}));
    const KV::EVENT::SongPlayEvent song("Menu");
    EXPECT_EQ(song.name, "Menu");
}

} // namespace
