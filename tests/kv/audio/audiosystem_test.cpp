#include "kv/audio/AudioSystem.h"

#include "kv/audio/AudioComponents.h"
#include "kv/audio/AudioEvents.h"
#include "kv/core/GameClock.h"
#include "kv/core/Random.h"
#include "kv/core/TimeSource.h"
#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/EventManager.h"
#include "platform/sound/SoundFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using KV::AudioSystem;
using platform::sound::Output;
using platform::sound::SoundFileFormat;

namespace {

// A program folder of its own with the two sound folders filled with sines.
class SoundFolders
{
public:
    SoundFolders()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaril-audio-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            root = pattern;
        std::filesystem::create_directories(root / "Resources/Audio/SFX");
        std::filesystem::create_directories(root / "Resources/Audio/Song");
    }
    ~SoundFolders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void Sine(const std::string& relative, double hz, double seconds = 1.0,
              SoundFileFormat format = SoundFileFormat::Wav) const
    {
        const int rate = 48000;
        std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
        platform::sound::WriteSoundFile((root / relative).string(), format, samples, 1, rate);
    }

    std::filesystem::path root;
};

std::vector<float> Render(AudioSystem& audio, std::size_t frames)
{
    std::vector<float> out(frames * 2);
    audio.GetSoundSystem().Render(out);
    return out;
}

double Rms(const std::vector<float>& stereo, std::size_t from)
{
    double sum = 0.0;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t i = from; i < frames; ++i)
        sum += static_cast<double>(stereo[2 * i]) * stereo[2 * i];
    return std::sqrt(sum / static_cast<double>(frames - from));
}

// Zero crossings per second of the left side, from frame `from` on.
double CrossingRate(const std::vector<float>& stereo, std::size_t from)
{
    int count = 0;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t i = from + 1; i < frames; ++i) {
        if ((stereo[2 * (i - 1)] < 0.0f) != (stereo[2 * i] < 0.0f))
            ++count;
    }
    return count * 48000.0 / static_cast<double>(frames - from);
}

constexpr double SineRms = 0.5 / std::numbers::sqrt2;
constexpr std::size_t Settled = 1024;

class AudioSystemTest : public ::testing::Test
{
protected:
    AudioSystemTest()
    {
        folders.Sine("Resources/Audio/SFX/Hit.ogg", 500.0, 1.0, SoundFileFormat::Ogg);
        folders.Sine("Resources/Audio/SFX/Hit.wav", 2000.0);
        folders.Sine("Resources/Audio/SFX/Swing.wav", 1000.0);
        folders.Sine("Resources/Audio/SFX/a.b.wav", 1000.0, 0.1);
        folders.Sine("Resources/Audio/SFX/Loud.WAV", 1000.0, 0.1);
        folders.Sine("Resources/Audio/Song/A.wav", 300.0, 0.5);
        folders.Sine("Resources/Audio/Song/B.ogg", 300.0, 0.5, SoundFileFormat::Ogg);
        folders.Sine("Resources/Audio/Song/C.wav", 300.0, 0.5);
        folders.Sine("Resources/Audio/Song/Theme.OGG", 300.0, 0.5, SoundFileFormat::Ogg);
        std::ofstream(folders.root / "Resources/Audio/Song/Broken.wav") << "RIFF, but nothing after it";

        KV::SetTimeSource(&clock);
        KV::ResetFrameTimer();
        KV::SetTimeScale(1.0);
        testing::internal::CaptureStdout();
        audio = std::make_unique<AudioSystem>(folders.root.string(), Output::Manual);
        loadOutput = testing::internal::GetCapturedStdout();
    }
    ~AudioSystemTest() override
    {
        KV::SetTimeScale(1.0);
        KV::SetTimeSource(nullptr);
    }

    // Real time moves on by `steps` fixed steps, and the system runs each of them.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i) {
            // A hair over 1/60 s, so that every pass holds exactly one step.
            clock.Advance(16'666'667);
            KV::UpdateFrameTimer();
            for (std::int32_t s = 0; s < KV::GetStepCount(); ++s)
                audio->OnUpdate();
        }
    }

    float SongVolume() const { return audio->GetSongChannel() ? audio->GetSongChannel()->GetVolume() : -1.0f; }

    // Plays A until it is at full volume.
    void PlayAAtFullVolume()
    {
        audio->PlaySong("A");
        Step(62);
        ASSERT_EQ(audio->GetFadeState(), AudioSystem::FadeIdle);
        ASSERT_FLOAT_EQ(SongVolume(), 1.0f);
    }

    SoundFolders folders;
    KV::ManualTimeSource clock{1'000'000'000};
    std::unique_ptr<AudioSystem> audio;
    std::string loadOutput;
};

} // namespace

TEST_F(AudioSystemTest, LoadsEveryWavAndOggByFileNameFirstEntryWinning)
{
    EXPECT_TRUE(audio->HasSFX("Hit"));
    EXPECT_TRUE(audio->HasSFX("Swing"));
    EXPECT_TRUE(audio->HasSFX("a.b"));
    EXPECT_FALSE(audio->HasSFX("Loud"));  // the extension test is case-sensitive
    EXPECT_TRUE(audio->HasSong("A"));
    EXPECT_TRUE(audio->HasSong("B"));
    EXPECT_FALSE(audio->HasSong("Theme"));
    EXPECT_FALSE(audio->HasSong("Broken"));
    EXPECT_FALSE(audio->HasSFX("A"));

    // The broken file says so in one line, and nothing else is printed.
    EXPECT_EQ(std::count(loadOutput.begin(), loadOutput.end(), '\n'), 1) << loadOutput;
    EXPECT_NE(loadOutput.find("Broken.wav"), std::string::npos) << loadOutput;

    // Hit.ogg sorts before Hit.wav, so "Hit" is the 500 Hz sine, played a semitone up.
    audio->PlaySFX("Hit");
    const auto out = Render(*audio, 24000);
    EXPECT_NEAR(CrossingRate(out, Settled), 1000.0 * std::pow(2.0, 1.0 / 12.0), 10.0);
}

TEST_F(AudioSystemTest, MissingFoldersLoadNothingQuietly)
{
    SoundFolders empty;
    std::filesystem::remove_all(empty.root / "Resources");
    testing::internal::CaptureStdout();
    AudioSystem bare(empty.root.string(), Output::Manual);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    bare.PlaySFX("Hit");
    bare.PlaySong("A");
    EXPECT_EQ(bare.GetCurrentSong(), "");
    EXPECT_FALSE(bare.GetSongChannel());
}

TEST_F(AudioSystemTest, PlaySFXIsFullVolumeOneSemitoneUp)
{
    audio->PlaySFX("Swing");
    audio->PlaySFX("NoSuchSound");
    const auto out = Render(*audio, 24000);
    EXPECT_NEAR(Rms(out, Settled), SineRms, 0.01);
    EXPECT_NEAR(CrossingRate(out, Settled), 2000.0 * std::pow(2.0, 1.0 / 12.0), 10.0);
}

TEST_F(AudioSystemTest, SameSongTwiceStartsItOnce)
{
    audio->PlaySong("A");
    ASSERT_TRUE(audio->GetSongChannel());
    const platform::sound::Channel first = *audio->GetSongChannel();
    Step(30);
    audio->PlaySong("A");
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_EQ(audio->GetFadeState(), AudioSystem::FadeIn);
    EXPECT_NEAR(SongVolume(), 0.5f, 0.02f);
    EXPECT_EQ(audio->GetQueuedSong(), "");
}

TEST_F(AudioSystemTest, SongFadesInOverAboutOneSecondFromSilence)
{
    audio->PlaySong("A");
    EXPECT_EQ(audio->GetCurrentSong(), "A");
    EXPECT_FLOAT_EQ(SongVolume(), 0.0f);
    EXPECT_FALSE(audio->GetSongChannel()->GetPaused());
    Step(58);
    EXPECT_EQ(audio->GetFadeState(), AudioSystem::FadeIn);
    EXPECT_NEAR(SongVolume(), 58.0f / 60.0f, 0.01f);
    Step(3);
    EXPECT_EQ(audio->GetFadeState(), AudioSystem::FadeIdle);
    EXPECT_FLOAT_EQ(SongVolume(), 1.0f);
}

TEST_F(AudioSystemTest, ChangingSongFadesTheOldOutThenTheNewIn)
{
    PlayAAtFullVolume();
    const platform::sound::Channel a = *audio->GetSongChannel();
    audio->PlaySong("B");
    EXPECT_EQ(audio->GetFadeState(), AudioSystem::FadeOut);
    EXPECT_EQ(audio->GetQueuedSong(), "B");
    EXPECT_EQ(audio->GetCurrentSong(), "A");

    int steps = 0;
    while (audio->GetSongChannel() && steps < 120) {
        Step();
        ++steps;
    }
    EXPECT_NEAR(steps, 60, 1);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(audio->GetCurrentSong(), "");

    // The queued song starts in the next step, from silence.
    Step();
    EXPECT_EQ(audio->GetCurrentSong(), "B");
    EXPECT_EQ(audio->GetQueuedSong(), "");
    EXPECT_EQ(audio->GetFadeState(), AudioSystem::FadeIn);
    EXPECT_FLOAT_EQ(SongVolume(), 0.0f);
    Step(61);
    EXPECT_FLOAT_EQ(SongVolume(), 1.0f);
}

TEST_F(AudioSystemTest, ChangesDuringAFadeOut)
{
    struct Case
    {
        const char* during;    // PlaySong during the fade-out ("" for StopSong)
        const char* queued;    // queue right after
        const char* follows;   // the song that plays afterwards ("" for none)
    };
    const Case cases[] = {
        {"A", "B", "B"},     // the fading song itself: nothing changes
        {"C", "C", "C"},     // replaces B in the queue
        {"Nope", "Nope", ""}, // unknown: the fade goes on, nothing follows
        {"", "", ""},        // StopSong empties the queue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("during the fade: ") + (*c.during ? c.during : "StopSong"));
        if (!audio->GetCurrentSong().empty() || audio->GetSongChannel()) {
            audio->StopSong();
            Step(70);
        }
        PlayAAtFullVolume();
        audio->PlaySong("B");
        Step(20);
        const float before = SongVolume();
        if (*c.during)
            audio->PlaySong(c.during);
        else
            audio->StopSong();
        EXPECT_EQ(audio->GetQueuedSong(), c.queued);
        EXPECT_EQ(audio->GetFadeState(), AudioSystem::FadeOut);
        EXPECT_EQ(audio->GetCurrentSong(), "A");
        EXPECT_FLOAT_EQ(SongVolume(), before);
        Step(60);
        EXPECT_EQ(audio->GetCurrentSong(), c.follows);
        EXPECT_EQ(audio->GetQueuedSong(), "");
    }
}

TEST_F(AudioSystemTest, UnknownSongWithNothingPlayingDoesNothing)
{
    audio->PlaySong("Nope");
    audio->PlaySong("Theme");
    audio->StopSong();
    Step(5);
    EXPECT_EQ(audio->GetCurrentSong(), "");
    EXPECT_FALSE(audio->GetSongChannel());
    EXPECT_EQ(audio->GetFadeState(), AudioSystem::FadeIdle);
}

TEST_F(AudioSystemTest, TimeScaleZeroHoldsFadesAndTheQueue)
{
    audio->PlaySong("A");
    Step(30);
    KV::SetTimeScale(0.0);
    const float volume = SongVolume();
    Step(100);
    EXPECT_FLOAT_EQ(SongVolume(), volume);
    EXPECT_EQ(audio->GetFadeState(), AudioSystem::FadeIn);

    audio->PlaySong("B");
    Step(100);
    EXPECT_FLOAT_EQ(SongVolume(), volume);
    EXPECT_EQ(audio->GetCurrentSong(), "A");
    EXPECT_EQ(audio->GetQueuedSong(), "B");

    KV::SetTimeScale(1.0);
    Step(40);
    EXPECT_EQ(audio->GetCurrentSong(), "B");
}

TEST_F(AudioSystemTest, GroupVolumesAndPause)
{
    audio->SetSFXVolume(0.25f);
    audio->SetSongVolume(0.5f);
    audio->SetMasterVolume(0.8f);
    EXPECT_FLOAT_EQ(audio->GetSFXVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->GetSongVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio->GetMasterVolume(), 0.8f);

    audio->PlaySFX("Swing");
    EXPECT_NEAR(Rms(Render(*audio, 4800), Settled), SineRms * 0.25 * 0.8, 0.005);
    audio->PauseSFX();
    EXPECT_EQ(Rms(Render(*audio, 4800), 0), 0.0);
    audio->ResumeSFX();
    EXPECT_NEAR(Rms(Render(*audio, 4800), Settled), SineRms * 0.25 * 0.8, 0.005);
    audio->StopSFX();
    EXPECT_EQ(Rms(Render(*audio, 4800), 0), 0.0);

    PlayAAtFullVolume();
    EXPECT_NEAR(Rms(Render(*audio, 4800), Settled), SineRms * 0.5 * 0.8, 0.005);
    audio->PauseSong();
    EXPECT_EQ(Rms(Render(*audio, 4800), 0), 0.0);
    audio->ResumeSong();
    EXPECT_NEAR(Rms(Render(*audio, 4800), Settled), SineRms * 0.5 * 0.8, 0.005);
}


// The system as the game has it: created by a world, hearing its events and
// running in the world's update.
class AudioSystemInWorldTest : public ::testing::Test
{
protected:
    AudioSystemInWorldTest()
    {
        folders.Sine("Resources/Audio/SFX/Hit.wav", 500.0);
        folders.Sine("Resources/Audio/SFX/Swing.wav", 1000.0);
        folders.Sine("Resources/Audio/Song/A.wav", 300.0, 0.5);
        KV::SetTimeSource(&clock);
        KV::ResetFrameTimer();
        KV::SetTimeScale(1.0);
        audio = world.AddSystem<AudioSystem>(folders.root.string(), Output::Manual);
    }
    ~AudioSystemInWorldTest() override { KV::SetTimeSource(nullptr); }

    SoundFolders folders;
    KV::ManualTimeSource clock{1'000'000'000};
    KV::World world;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioSystemInWorldTest, RunsItsFadesInTheWorldUpdate)
{
    EXPECT_EQ(audio->GetGroup(), 0);
    EXPECT_EQ(audio->GetPriority(), 0u);
    audio->PlaySong("A");
    clock.AdvanceSeconds(0.5);
    KV::UpdateFrameTimer();
    world.Update();
    EXPECT_NEAR(audio->GetSongChannel()->GetVolume(), 30.0f / 60.0f, 0.02f);
}

TEST_F(AudioSystemInWorldTest, EffectEventPlaysAtARandomVolumeAndPitchRaise)
{
    KV::SRand(1234);
    const float volume = 0.5f + 0.5f * static_cast<float>(KV::Rand()) / 32767.0f;
    const float semitones = 0.1f + 0.9f * static_cast<float>(KV::Rand()) / 32767.0f;
    KV::SRand(1234);

    testing::internal::CaptureStdout();
    auto* events = world.GetSystem<KV::EventManager>();
    events->Publish(KV::EventManager::New<KV::EVENT::SFXPlayEvent>(std::string("Swing"), KV::Entity{}));
    events->Publish(KV::EventManager::New<KV::EVENT::SFXPlayEvent>(std::string("Nothing"), KV::Entity{}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "In with sfx Swing\n");

    const auto out = Render(*audio, 24000);
    EXPECT_NEAR(Rms(out, Settled), SineRms * volume, 0.01);
    EXPECT_NEAR(CrossingRate(out, Settled), 2000.0 * std::pow(2.0, semitones / 12.0), 10.0);
}


TEST_F(AudioSystemInWorldTest, SongEventStartsTheSong)
{
    auto* events = world.GetSystem<KV::EventManager>();
    events->Publish(KV::EventManager::New<KV::EVENT::SongPlayEvent>(std::string("A")));
    EXPECT_EQ(audio->GetCurrentSong(), "A");
    EXPECT_EQ(audio->GetFadeState(), AudioSystem::FadeIn);
}


TEST_F(AudioSystemInWorldTest, EntitySoundRequestsPlayOnceAndAreDropped)
{
    using namespace KV::COMPONENT;
    auto* entities = world.GetSystem<KV::EntityManager>();
    auto& shared = entities->GetSharedComponentStore();
    const std::int32_t sourceType = KV::ComponentRegistry::IndexOf<SFXSource>();
    auto source = std::make_unique<SFXSource>();
    source->sources = {"Hit", "Swing"};
    const std::int32_t instance = shared.AddInstance(sourceType, std::move(source));

    SFXSetting setting;
    setting.minVolume = setting.maxVolume = 0.5f;
    setting.minPitch = setting.maxPitch = 12.0f;
    AudioPlay swing;
    swing.index = 1;
    AudioPlay pastTheEnd;
    pastTheEnd.index = 2;
    const KV::Entity plays = entities->CreateEntity(setting, swing);
    const KV::Entity outOfRange = entities->CreateEntity(setting, pastTheEnd);
    const KV::Entity noSource = entities->CreateEntity(setting, swing);
    shared.AddOwner(plays, sourceType, instance);
    shared.AddOwner(outOfRange, sourceType, instance);

    KV::EntityQuery query{KV::MakeComponentType<SFXSetting>(), KV::MakeComponentType<AudioPlay>()};
    entities->RefreshQuery(query);
    ASSERT_EQ(query.GetEntities().size(), 3u);
    audio->PlayEntitySounds(query);
    EXPECT_TRUE(entities->HasComponent<AudioPlay>(plays));  // dropped on playback only
    audio->FlushCommands();
    for (const KV::Entity entity : {plays, outOfRange, noSource})
        EXPECT_FALSE(entities->HasComponent<AudioPlay>(entity));

    // Swing (1000 Hz) once, at half volume, an octave up.
    const auto out = Render(*audio, 24000);
    EXPECT_NEAR(Rms(out, Settled), SineRms * 0.5, 0.01);
    EXPECT_NEAR(CrossingRate(out, Settled), 4000.0, 20.0);
}


TEST(AudioSystemMath, ShiftPitchAndRandomRange)
{
    // Float rounding of r^12 leaves it a few units in the last place off.
    EXPECT_NEAR(AudioSystem::ShiftPitch(44100.0f, 12.0f), 88200.0f, 0.1f);
    EXPECT_FLOAT_EQ(AudioSystem::ShiftPitch(44100.0f, 0.0f), 44100.0f);
    EXPECT_NEAR(AudioSystem::ShiftPitch(48000.0f, -12.0f), 24000.0f, 0.1f);

    KV::SRand(99);
    const int first = KV::Rand();
    const int second = KV::Rand();
    KV::SRand(99);
    EXPECT_EQ(AudioSystem::RandomRange(2.0f, 2.0f), 2.0f);  // no draw
    EXPECT_FLOAT_EQ(AudioSystem::RandomRange(0.0f, 1.0f), static_cast<float>(first) / 32767.0f);
    EXPECT_FLOAT_EQ(AudioSystem::RandomRange(-1.0f, 3.0f), -1.0f + 4.0f * static_cast<float>(second) / 32767.0f);
}

TEST(AudioSystemDevice, RunsWithoutAnyAudioDeviceAndWithTheDummyDriver)
{
    for (const char* driver : {"no-such-driver", "dummy"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        SoundFolders folders;
        folders.Sine("Resources/Audio/Song/A.wav", 300.0, 0.5);
        folders.Sine("Resources/Audio/SFX/Hit.wav", 300.0, 0.1);
        AudioSystem audio(folders.root.string(), Output::Device);
        EXPECT_EQ(audio.GetSoundSystem().GetOutput(),
                  std::string(driver) == "dummy" ? Output::Device : Output::Silent);
        audio.PlaySFX("Hit");
        audio.PlaySong("A");
        for (int i = 0; i < 70; ++i)
            audio.OnUpdate();
        EXPECT_EQ(audio.GetFadeState(), AudioSystem::FadeIdle);
        EXPECT_TRUE(audio.GetSongChannel()->IsPlaying());
    }
}
