/*
 * Checks how sound loading behaves on bad paths, bad data and shutdown, and that the device output
 * runs. Broken, truncated, empty or missing files must be refused in both loading modes with
 * exactly one line on stdout that names the path. Good files under backslash-separated names load
 * without output. Refusal messages show the opened path with forward slashes. Further tests cover
 * decoding that is still under way at play or destruction, a dummy audio driver, and an unusable
 * driver falling back to silent output that still advances in time.
 */
#include "SoundTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace platform::sound;

namespace
{
    // Counts newline characters, so one message ending in '\n' counts as 1.
    std::size_t CountLines(const std::string& text)
    {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    // Truncates the file to keep times its size, rounded down; keep 0.6 leaves the first 60% of
    // the bytes.
    void CutFile(const std::string& path, double keep)
    {
        const auto size = std::filesystem::file_size(path);
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(size) * keep));
    }
}

// Every broken input must be refused in both loading modes with exactly one stdout line that
// contains the path. Playing the resulting empty Sound must not give a playing channel.
TEST(SoundFileTest, BrokenOrTruncatedFilesAreRefusedWithOneLine)
{
    TempSoundFolder folder;
    struct Case
    {
        const char* name;
        std::string path;
    };
    std::vector<Case> cases;
    cases.push_back({"missing", folder.Path("missing.wav")});
    {
        const std::string path = folder.Path("garbage.wav");
        std::ofstream(path) << "this is not a sound file at all";
        cases.push_back({"garbage", path});
    }
    {
        const std::string path = folder.WriteSine("header-cut.wav", 1000.0, 4800);
        // Keeps only a tiny fraction of the file, cutting inside the header.
        CutFile(path, 0.004);
        cases.push_back({"header cut", path});
    }
    {
        const std::string path = folder.WriteSine("data-cut.wav", 1000.0, 4800);
        CutFile(path, 0.6);
        cases.push_back({"data cut", path});
    }
    cases.push_back({"no frames", folder.WriteSine("empty.wav", 1000.0, 0)});
    for (const double keep : {0.3, 0.9})
    {
        // std::to_string gives six decimals, so the names come out as cut0.300000.ogg and
        // cut0.900000.ogg.
        const std::string path = folder.WriteSine("cut" + std::to_string(keep) + ".ogg", 1000.0, 48000, 48000, 1, 0.5f,
                                                  SoundFileFormat::Ogg);
        CutFile(path, keep);
        cases.push_back({"ogg cut", path});
    }

    SoundSystem system(4, Output::Manual);
    for (const Case& c : cases)
    {
        for (const Mode mode : {ModeDefault, ModeCreateStream | ModeLoopNormal})
        {
            testing::internal::CaptureStdout();
            const Sound sound = system.CreateSound(c.path, mode);
            const std::string said = testing::internal::GetCapturedStdout();
            // An empty Sound converts to false.
            EXPECT_FALSE(sound) << c.name << ", mode " << mode;
            EXPECT_EQ(CountLines(said), 1u) << c.name << ": " << said;
            EXPECT_NE(said.find(c.path), std::string::npos) << said;
            EXPECT_FALSE(system.PlaySound(sound, false).IsPlaying());
        }
    }
}

// Names beginning with a backslash are appended straight to the folder path, and both formats must
// load in both modes with nothing printed.
TEST(SoundFileTest, GoodFilesLoadQuietlyUnderBackslashPaths)
{
    TempSoundFolder folder;
    folder.WriteSine("tone.wav", 1000.0, 4800);
    folder.WriteSine("tone.ogg", 1000.0, 4800, 44100, 2, 0.5f, SoundFileFormat::Ogg);
    SoundSystem system(4, Output::Manual);
    for (const char* name : {"\\tone.wav", "\\tone.ogg"})
    {
        for (const Mode mode : {ModeDefault, ModeCreateStream | ModeLoopNormal})
        {
            testing::internal::CaptureStdout();
            const Sound sound = system.CreateSound(folder.Root().string() + name, mode);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            ASSERT_TRUE(sound) << name;
            // Only a streamed Ogg keeps its own 44100; every other case reports 48000, which is
            // also the rate the WAV was written at.
            const float rate = std::string(name).ends_with(".ogg") && (mode & ModeCreateStream) ? 44100.0f : 48000.0f;
            EXPECT_EQ(sound.GetDefaultFrequency(), rate) << name;
        }
    }
}

// The game names its sounds with backslashes under a folder named with
// slashes; a refused sound's line shows the one path that was opened.
TEST(SoundFileTest, ARefusedBackslashPathIsShownWithSlashesOnly)
{
    TempSoundFolder folder;
    std::ofstream(folder.Path("garbage.wav")) << "this is not a sound file at all";
    SoundSystem system(4, Output::Manual);
    for (const char* name : {"\\garbage.wav", "\\Audio\\missing.ogg"})
    {
        for (const Mode mode : {ModeDefault, ModeCreateStream | ModeLoopNormal})
        {
            testing::internal::CaptureStdout();
            const Sound sound = system.CreateSound(folder.Root().string() + name, mode);
            const std::string said = testing::internal::GetCapturedStdout();
            EXPECT_FALSE(sound);
            // No backslash may survive anywhere in the message.
            EXPECT_EQ(said.find('\\'), std::string::npos) << said;
            // The expected text is the folder path plus the name with every backslash turned into
            // a slash, wrapped in double quotes.
            std::string native = folder.Root().string() + name;
            std::replace(native.begin(), native.end(), '\\', '/');
            EXPECT_NE(said.find("\"" + native + "\""), std::string::npos) << said;
        }
    }
}

// Effects are decoded behind the program's back: a system that ends (or a
// sound played) while that work is under way neither waits forever nor loses
// a sound.
TEST(SoundFileTest, SoundsStillDecodingAtPlayOrAtShutdown)
{
    // Twelve one-second files, so decoding is likely still running when the first system is
    // destroyed and when the second starts playing.
    TempSoundFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i)
        paths.push_back(folder.WriteSine("tone" + std::to_string(i) + ".wav", 1000.0, 44100, 44100, 1));
    {
        // Destroyed at the end of this block with loads perhaps unfinished; the test hangs if
        // shutdown waits on decoding that never ends.
        SoundSystem ending(4, Output::Manual);
        for (const std::string& path : paths)
            EXPECT_TRUE(ending.CreateSound(path, ModeDefault));
    }
    // Sixteen channels, enough for all twelve sounds at once.
    SoundSystem system(16, Output::Manual);
    std::vector<Sound> sounds;
    for (const std::string& path : paths)
        sounds.push_back(system.CreateSound(path, ModeDefault));
    // The last one queued is the least likely to be decoded yet.
    for (auto sound = sounds.rbegin(); sound != sounds.rend(); ++sound)
        EXPECT_TRUE(system.PlaySound(*sound, false).IsPlaying());
}

TEST(SoundDeviceTest, DummyDriverMixesInRealTime)
{
    // Set before SoundSystem is built, so the audio device opens on the dummy driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempSoundFolder folder;
    SoundSystem system(8, Output::Device);
    ASSERT_EQ(system.GetOutput(), Output::Device);
    const Channel channel = system.PlaySound(system.CreateSound(folder.WriteSine("blip.wav", 1000.0, 2400), ModeDefault), false);
    EXPECT_TRUE(channel.IsPlaying());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls for the short blip to end in real time; the 5-second deadline stops a stuck mixer from
    // hanging the test.
    while (channel.IsPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(channel.IsPlaying());
}

TEST(SoundDeviceTest, WithoutADeviceItCarriesOnSilently)
{
    // With an unusable driver the system falls back to Silent output and prints exactly one line.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    TempSoundFolder folder;
    testing::internal::CaptureStdout();
    SoundSystem system(8, Output::Device);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(system.GetOutput(), Output::Silent);
    EXPECT_EQ(CountLines(said), 1u) << said;

    // Sounds still end in real time, freeing their channels.
    ChannelGroup group = system.CreateChannelGroup();
    const Sound blip = system.CreateSound(folder.WriteSine("blip.wav", 1000.0, 2400), ModeDefault);
    // Update is called before and after the sleep. The blip is 2400 frames, 50 ms at 48000, so it
    // has ended after a 100 ms sleep even with no device mixing.
    system.Update();
    const Channel channel = system.PlaySound(blip, true);
    channel.SetChannelGroup(group);
    channel.SetPaused(false);
    EXPECT_TRUE(channel.IsPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    system.Update();
    EXPECT_FALSE(channel.IsPlaying());
}
