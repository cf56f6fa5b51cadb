/*
 * Renders a software mixer in Manual output mode and measures the result: each test writes a
 * generated sine file and plays it, then pulls frames with RenderFrames and checks level with Rms
 * and pitch with ZeroCrossings. Channels are started paused, moved to a group if needed, then
 * unpaused, so nothing is heard before the group applies. The cases cover level and pitch across
 * rates and formats, length after rate conversion, volumes multiplying down the group tree,
 * clamping, pausing and stopping groups, looped and non-looped streams, stale handles and channel
 * take-over when all channels are busy. Measurements skip the first Settled frames so start and
 * volume ramps do not count.
 */
#include "SoundTestKit.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace platform::sound;

namespace
{
    // Frames past every start or volume ramp of the mixer.
    constexpr std::size_t Settled = 1024;
    // RMS of a sine is its amplitude over the square root of two: 0.5 / 1.41421 ≈ 0.354.
    constexpr double SineRms = 0.5 / std::numbers::sqrt2;  // amplitude 0.5

    class MixerTest : public ::testing::Test
    {
    protected:
        // Plays paused so SetChannelGroup takes effect before the first frame is mixed; a failed
        // load is reported with its path but still returns the channel.
        Channel Start(const std::string& path, Mode mode = ModeDefault, const ChannelGroup* group = nullptr)
        {
            Sound sound = system.CreateSound(path, mode);
            EXPECT_TRUE(sound) << path;
            Channel channel = system.PlaySound(sound, true);
            if (group != nullptr)
                channel.SetChannelGroup(*group);
            channel.SetPaused(false);
            return channel;
        }

        // Declared before system, so system is destroyed first and the sound files outlive it.
        TempSoundFolder folder;
        // Eight channels, mixed only when a test calls Render.
        SoundSystem system{8, Output::Manual};
    };

    // One file format for the level-and-pitch test; tolerance is the allowed error as a fraction
    // of SineRms.
    struct SineFile
    {
        int rate;
        int channels;
        SoundFileFormat format;
        double tolerance;  // relative, on the level
    };

    class SineLevelTest : public MixerTest, public ::testing::WithParamInterface<SineFile>
    {
    };
}

// Checks that files at other rates or channel counts come out at the same level on both output
// sides and at the same pitch.
TEST_P(SineLevelTest, KnownSineComesOutAtItsLevelAndPitchOnBothSides)
{
    const SineFile file = GetParam();
    const std::string name = file.format == SoundFileFormat::Wav ? "sine.wav" : "sine.ogg";
    // frames equals the file's own rate, so every file holds one second of audio whatever its
    // rate.
    Start(folder.WriteSine(name, 1000.0, static_cast<std::size_t>(file.rate), file.rate, file.channels, 0.5f, file.format));

    // Settled frames for the ramp plus 24000 measured frames, which the next comment counts as
    // half a second of output.
    const auto out = RenderFrames(system, 24000 + Settled);
    EXPECT_NEAR(Rms(out, Settled, Settled + 24000, 0), SineRms, SineRms * file.tolerance);
    EXPECT_NEAR(Rms(out, Settled, Settled + 24000, 1), SineRms, SineRms * file.tolerance);
    // Half a second of 1000 Hz crosses zero 1000 times, whatever the file's rate.
    EXPECT_NEAR(ZeroCrossings(out, Settled, Settled + 24000), 1000, 2);
}

// Ogg gets the widest tolerance of the four; the generated names read like Wav44100Hz2ch.
INSTANTIATE_TEST_SUITE_P(Files, SineLevelTest,
                         ::testing::Values(SineFile{48000, 1, SoundFileFormat::Wav, 0.01},
                                           SineFile{44100, 2, SoundFileFormat::Wav, 0.01},
                                           SineFile{22050, 1, SoundFileFormat::Wav, 0.02},
                                           SineFile{44100, 1, SoundFileFormat::Ogg, 0.05}),
                         [](const ::testing::TestParamInfo<SineFile>& info)
                         {
                             return (info.param.format == SoundFileFormat::Wav ? "Wav" : "Ogg")
                                  + std::to_string(info.param.rate) + "Hz" + std::to_string(info.param.channels) + "ch";
                         });

// 44100 frames at 44100 is one second, i.e. 48000 output frames. At 47900 the sound is still
// playing; after 48100 it must have ended, so no tail is cut short or added.
TEST_F(MixerTest, ConvertedSoundKeepsItsWholeLength)
{
    // One second at 44100 lasts one second at the output rate, last frames included.
    const Channel channel = Start(folder.WriteSine("second.wav", 1000.0, 44100, 44100));
    RenderFrames(system, 47900);
    EXPECT_TRUE(channel.IsPlaying());
    RenderFrames(system, 200);
    EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(MixerTest, DoubleFrequencyDoublesZeroCrossings)
{
    // A 2-second file at the default rate; the first render takes half a second and the doubled
    // render one more second, so it lasts through both.
    const Channel channel = Start(folder.WriteSine("sine.wav", 500.0, 96000));
    const int normal = ZeroCrossings(RenderFrames(system, 24000), Settled, 24000);
    // The default frequency is 48000 here, so doubling makes 96000. 500 Hz then reads as 1000 Hz,
    // about 479 versus 957 crossings over the 22976 frames measured.
    channel.SetFrequency(channel.GetFrequency() * 2.0f);
    EXPECT_FLOAT_EQ(channel.GetFrequency(), 96000.0f);
    const int doubled = ZeroCrossings(RenderFrames(system, 24000), Settled, 24000);
    EXPECT_NEAR(static_cast<double>(doubled) / normal, 2.0, 0.01);

    // Nonsense rates are ignored.
    channel.SetFrequency(0.0f);
    channel.SetFrequency(-5.0f);
    channel.SetFrequency(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(channel.GetFrequency(), 96000.0f);
}

// The heard level is the product of channel, group and master volumes, e.g. 0.5 × 0.5 × 0.5 =
// 0.125 of the sine's RMS. Each getter still returns the channel's or group's own value.
TEST_F(MixerTest, ChannelGroupAndMasterVolumesMultiply)
{
    struct Case
    {
        float channel, group, master, level;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f},   {0.25f, 1.0f, 1.0f, 0.25f}, {1.0f, 0.5f, 1.0f, 0.5f},
        {0.5f, 0.5f, 0.5f, 0.125f}, {0.0f, 1.0f, 1.0f, 0.0f},   {1.0f, 1.0f, 0.0f, 0.0f},
    };
    const std::string path = folder.WriteSine("sine.wav", 1000.0, 48000);
    for (const Case& c : cases)
    {
        // A fresh system per case, so the master volume set for one case cannot leak into the
        // next.
        SoundSystem fresh(4, Output::Manual);
        ChannelGroup group = fresh.CreateChannelGroup();
        Channel channel = fresh.PlaySound(fresh.CreateSound(path, ModeDefault), true);
        channel.SetChannelGroup(group);
        channel.SetVolume(c.channel);
        group.SetVolume(c.group);
        fresh.GetMasterChannelGroup().SetVolume(c.master);
        channel.SetPaused(false);
        const auto out = RenderFrames(fresh, 12000);
        EXPECT_NEAR(Rms(out, Settled, 12000), SineRms * c.level, 0.005)
            << c.channel << " x " << c.group << " x " << c.master;
        EXPECT_FLOAT_EQ(channel.GetVolume(), c.channel);
        EXPECT_FLOAT_EQ(group.GetVolume(), c.group);
    }
}

// Amplitude 0.9 at volume 4 asks for 3.6, so every output sample is held to magnitude 1. The
// clipped wave is almost square, which keeps RMS above 0.8.
TEST_F(MixerTest, LoudMixIsClampedAtTheOutput)
{
    const Channel channel = Start(folder.WriteSine("sine.wav", 1000.0, 48000, 48000, 1, 0.9f));
    channel.SetVolume(4.0f);
    const auto out = RenderFrames(system, 4800);
    for (const float v : out)
        ASSERT_LE(std::abs(v), 1.0f);
    EXPECT_GT(Rms(out, Settled, 4800), 0.8);
}

// short.wav lasts 9600 frames; 4800 play before the pause and 4800 remain. While paused, 48000
// frames are silent and the channel keeps its place. After resuming, 4700 frames leave it still
// playing, and 200 more pass the remaining 4800, so it ends.
TEST_F(MixerTest, PausedGroupIsSilentAndResumesWhereItStopped)
{
    ChannelGroup group = system.CreateChannelGroup();
    const Channel channel = Start(folder.WriteSine("short.wav", 1000.0, 9600), ModeDefault, &group);
    RenderFrames(system, 4800);

    group.SetPaused(true);
    EXPECT_TRUE(group.GetPaused());
    EXPECT_EQ(Rms(RenderFrames(system, 48000), 0, 48000), 0.0);
    EXPECT_TRUE(channel.IsPlaying());

    group.SetPaused(false);
    EXPECT_GT(Rms(RenderFrames(system, 4700), Settled, 4700), 0.3);
    EXPECT_TRUE(channel.IsPlaying());
    RenderFrames(system, 200);
    EXPECT_FALSE(channel.IsPlaying());
}

// A pause on the master reaches a channel two levels down, in a group under the master.
TEST_F(MixerTest, PausingTheMasterPausesTheGroupsBelowIt)
{
    ChannelGroup group = system.CreateChannelGroup();
    Start(folder.WriteSine("sine.wav", 1000.0, 48000), ModeDefault, &group);
    system.GetMasterChannelGroup().SetPaused(true);
    EXPECT_EQ(Rms(RenderFrames(system, 4800), 0, 4800), 0.0);
    system.GetMasterChannelGroup().SetPaused(false);
    EXPECT_GT(Rms(RenderFrames(system, 4800), Settled, 4800), 0.3);
}

// nested sits under effects, so stopping effects stops a and b, while c in songs keeps playing
// alone at one sine's level.
TEST_F(MixerTest, StoppingAGroupStopsItsChannelsAndThoseOfItsSubgroups)
{
    const std::string path = folder.WriteSine("sine.wav", 1000.0, 48000);
    ChannelGroup effects = system.CreateChannelGroup();
    ChannelGroup nested = system.CreateChannelGroup();
    ChannelGroup songs = system.CreateChannelGroup();
    effects.AddGroup(nested);
    const Channel a = Start(path, ModeDefault, &effects);
    const Channel b = Start(path, ModeDefault, &nested);
    const Channel c = Start(path, ModeDefault, &songs);

    effects.Stop();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_TRUE(c.IsPlaying());
    EXPECT_NEAR(Rms(RenderFrames(system, 4800), Settled, 4800), SineRms, 0.005);

    // Stopping the master reaches every group, so c stops too and the output falls silent.
    system.GetMasterChannelGroup().Stop();
    EXPECT_FALSE(c.IsPlaying());
    EXPECT_EQ(Rms(RenderFrames(system, 4800), 0, 4800), 0.0);
}

// Both refused AddGroup calls leave the tree as master, outer, inner. outer's 0.5 volume therefore
// still reaches the channel in inner, and the master's Stop still reaches it.
TEST_F(MixerTest, GroupsRefuseCycles)
{
    ChannelGroup outer = system.CreateChannelGroup();
    ChannelGroup inner = system.CreateChannelGroup();
    outer.AddGroup(inner);
    inner.AddGroup(outer);                           // would loop: refused
    outer.AddGroup(system.GetMasterChannelGroup());  // the master stays on top
    const Channel channel = Start(folder.WriteSine("sine.wav", 1000.0, 48000), ModeDefault, &inner);
    outer.SetVolume(0.5f);
    EXPECT_NEAR(Rms(RenderFrames(system, 4800), Settled, 4800), SineRms * 0.5, 0.005);
    system.GetMasterChannelGroup().Stop();
    EXPECT_FALSE(channel.IsPlaying());
}

// 12000 frames at 48000 is a quarter second, i.e. exactly 250 periods of 1000 Hz. Four loops plus
// 5000 frames must match one continuous sine sample for sample within 1e-3, so any gap or repeated
// block at a wrap fails.
TEST_F(MixerTest, StreamedLoopingSongWrapsWithoutAGap)
{
    // 250 whole periods, so the looped signal is one unbroken sine, and a
    // length that is not a multiple of the decoder's block.
    const std::size_t length = 12000;
    Start(folder.WriteSine("song.wav", 1000.0, length), ModeCreateStream | ModeLoopNormal);
    const std::size_t total = length * 4 + 5000;
    const auto out = RenderFrames(system, total);
    for (std::size_t i = Settled; i < total; ++i)
    {
        const double expected = 0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) / 48000.0);
        ASSERT_NEAR(out[2 * i], expected, 1e-3) << "frame " << i;
    }
}

// 5000 frames at 44100 hold 441 × 5000 / 44100 = 50 whole periods.
TEST_F(MixerTest, StreamedSongAtAnotherRateLoopsAtItsPitch)
{
    // 50 periods of 441 Hz at 44100, resampled while it plays.
    Start(folder.WriteSine("song.wav", 441.0, 5000, 44100, 2),
          ModeCreateStream | ModeLoopNormal);
    const auto out = RenderFrames(system, 96000);
    // Level is checked every 480 frames, so a dip at any loop wrap shows up. Over one second 441
    // Hz crosses zero 882 times.
    for (std::size_t from = Settled; from + 480 <= out.size() / 2; from += 480)
        ASSERT_NEAR(Rms(out, from, from + 480), SineRms, SineRms * 0.05) << "frames from " << from;
    EXPECT_NEAR(ZeroCrossings(out, Settled, Settled + 48000), 882, 3);
}

// 20000 frames: still playing after 19900, ended once 20100 have been mixed.
TEST_F(MixerTest, NonLoopingStreamEndsAndFreesItsChannel)
{
    const Channel channel = Start(folder.WriteSine("jingle.wav", 1000.0, 20000), ModeCreateStream);
    RenderFrames(system, 19900);
    EXPECT_TRUE(channel.IsPlaying());
    RenderFrames(system, 200);
    EXPECT_FALSE(channel.IsPlaying());
}

// A stream can play on only one channel, so the second PlaySound stops the first; the level stays
// at one sine, not two summed.
TEST_F(MixerTest, ReplayingAStreamStopsItsEarlierChannel)
{
    const Sound song = system.CreateSound(folder.WriteSine("song.wav", 1000.0, 12000), ModeCreateStream | ModeLoopNormal);
    const Channel first = system.PlaySound(song, false);
    RenderFrames(system, 1000);
    const Channel second = system.PlaySound(song, false);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_NEAR(Rms(RenderFrames(system, 4800), Settled, 4800), SineRms, 0.005);
}

// A 480-frame blip ends within 2000 frames, leaving its channel free for the next sound.
TEST_F(MixerTest, HandleOfAFinishedChannelIsHarmless)
{
    const std::string path = folder.WriteSine("blip.wav", 1000.0, 480);
    const Channel old = Start(path);
    RenderFrames(system, 2000);
    ASSERT_FALSE(old.IsPlaying());

    // The slot is taken again; the old handle must not reach the new sound.
    const Channel fresh = Start(folder.WriteSine("tone.wav", 1000.0, 48000));
    old.SetVolume(0.0f);
    old.SetPaused(true);
    old.SetFrequency(1000.0f);
    old.Stop();
    // A stale handle reads back 0 for volume and frequency and changes nothing on the sound now in
    // that slot.
    EXPECT_EQ(old.GetVolume(), 0.0f);
    EXPECT_EQ(old.GetFrequency(), 0.0f);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(fresh.GetPaused());
    EXPECT_NEAR(Rms(RenderFrames(system, 4800), Settled, 4800), SineRms, 0.005);

    // A default-constructed Channel refers to nothing; calls on it do nothing and it reports not
    // playing.
    const Channel none;
    none.SetVolume(1.0f);
    none.Stop();
    EXPECT_FALSE(none.IsPlaying());
}

// Handles kept past their SoundSystem's scope report not playing and invalid, and every call on
// them does nothing.
TEST_F(MixerTest, HandlesOutlivingTheirSystemAreHarmless)
{
    Channel channel;
    ChannelGroup group;
    {
        SoundSystem gone(2, Output::Manual);
        group = gone.CreateChannelGroup();
        channel = gone.PlaySound(gone.CreateSound(folder.WriteSine("sine.wav", 1000.0, 4800), ModeDefault), false);
        EXPECT_TRUE(channel.IsPlaying());
    }
    EXPECT_FALSE(channel.IsPlaying());
    channel.SetVolume(0.5f);
    channel.SetChannelGroup(group);
    group.SetPaused(true);
    group.Stop();
    EXPECT_FALSE(group.IsValid());
}

// With three channels, music plus a and b fill them all. Playing c takes over a, the oldest
// one-shot, and leaves the streamed song alone.
TEST_F(MixerTest, AllChannelsBusyTakesOverTheOldestOneShotBeforeASong)
{
    SoundSystem small(3, Output::Manual);
    const Sound effect = small.CreateSound(folder.WriteSine("sine.wav", 1000.0, 48000), ModeDefault);
    const Sound song = small.CreateSound(folder.WriteSine("song.wav", 1000.0, 48000), ModeCreateStream | ModeLoopNormal);
    const Channel music = small.PlaySound(song, false);
    const Channel a = small.PlaySound(effect, false);
    const Channel b = small.PlaySound(effect, false);
    const Channel c = small.PlaySound(effect, false);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_TRUE(c.IsPlaying());

    // With one channel and only a looping sound, the newer play takes over the older one. loop
    // reuses the sine.wav written above.
    SoundSystem songsOnly(1, Output::Manual);
    const Sound loop = songsOnly.CreateSound(folder.Path("sine.wav"), ModeLoopNormal);
    const Channel first = songsOnly.PlaySound(loop, false);
    const Channel second = songsOnly.PlaySound(loop, false);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
}
