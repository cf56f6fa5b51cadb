/*
 * Plays sound effects and songs from files loaded at start-up from two folders beside the
 * executable. The constructor opens a 100-channel sound system, hangs an effect group and a song
 * group under the master group, seeds the shared generator from the clock and fills one
 * name-to-sound table per folder. Songs share one channel with a fade. A switch fades the current
 * song out, queues the new name, and OnUpdate starts that song once the channel is gone. Effects
 * start paused, get their volume and pitch, then unpause.
 */
#include "kv/audio/AudioSystem.h"

#include "kv/audio/AudioComponents.h"
#include "kv/audio/AudioEvents.h"
#include "kv/core/GameClock.h"
#include "kv/core/Random.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/ecs/EventManager.h"
#include "platform/Files.h"

#include <cmath>
#include <ctime>
#include <iostream>

namespace KV {

namespace {

constexpr int ChannelCount = 100;
constexpr const char* SFXFolder = "\\Resources\\Audio\\SFX\\";
constexpr const char* SongFolder = "\\Resources\\Audio\\Song\\";

// A uniform fraction from 0 to 1 of the 15-bit generator.
float DrawFraction()
{
    // Both ends can be drawn: 0 gives 0 and RandMax gives 1.
    return static_cast<float>(Rand()) / static_cast<float>(RandMax);
}

} // namespace

AudioSystem::AudioSystem()
    : AudioSystem(platform::ExecutableFolder(), platform::sound::Output::Device)
{
}

AudioSystem::AudioSystem(std::string folder, platform::sound::Output output)
    : exeFolder(std::move(folder))
    , system(ChannelCount, output)
    , masterGroup(system.GetMasterChannelGroup())
    , sfxGroup(system.CreateChannelGroup())
    , songGroup(system.CreateChannelGroup())
{
    masterGroup.AddGroup(sfxGroup);
    masterGroup.AddGroup(songGroup);
    // Any earlier SRand, such as the one a RunSeed makes, is replaced by the clock here, and every
    // later Rand draw follows from this seed.
    SRand(static_cast<std::uint32_t>(std::time(nullptr)));
    LoadFolder(exeFolder + SFXFolder, sfxSounds, sfxMode);
    LoadFolder(exeFolder + SongFolder, songSounds, songMode);
}

AudioSystem::~AudioSystem()
{
    // Releases every sound while the sound system member still exists, whatever order the members
    // would be destroyed in.
    sfxSounds.clear();
    songSounds.clear();
}

void AudioSystem::LoadFolder(const std::string& folder, SoundTable& table, platform::sound::Mode mode)
{
    // The listing is sorted, so when two files give one name (Hit.ogg, Hit.wav)
    // the same one wins on every machine.
    for (const std::string& entry : platform::ListDirectory(folder)) {
        // The last dot counts, so "Hit.big.ogg" registers as "Hit.big". The extension match is
        // case-sensitive, so ".WAV" is skipped.
        const std::size_t dot = entry.rfind('.');
        if (dot == std::string::npos)
            continue;
        const std::string extension = entry.substr(dot);
        if (extension != ".wav" && extension != ".ogg")
            continue;
        const std::string path = folder + entry;
        std::string name = entry.substr(0, dot);
        if (table.contains(name) || platform::IsDirectory(path))
            continue;
        // A file that cannot be read says so once and leaves its name free.
        if (platform::sound::Sound sound = system.CreateSound(path, mode))
            table.emplace(std::move(name), std::move(sound));
    }
}

void AudioSystem::OnCreate(std::uint32_t /*capacity*/)
{
    eventManager->Subscribe<AudioSystem, EVENT::SongPlayEvent>(this, &AudioSystem::OnSongPlayEvent);
    eventManager->Subscribe<AudioSystem, EVENT::SFXPlayEvent>(this, &AudioSystem::OnSFXPlayEvent);
    entityManager->RegisterComponent<COMPONENT::SFXSource>();
    entityManager->RegisterComponent<COMPONENT::SongSource>();
    entityManager->RegisterComponent<COMPONENT::SFXSetting>(ComponentForm::Saved);
    entityManager->RegisterComponent<COMPONENT::SongSetting>(ComponentForm::Saved);
    entityManager->RegisterComponent<COMPONENT::AudioPlay>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<COMPONENT::AudioCurrentPlaying>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<COMPONENT::AudioLoaded>(ComponentForm::NotSaved);
}

void AudioSystem::OnDestroy()
{
    // The world is going: nothing may sound on while it is torn down.
    sfxGroup.SetPaused(true);
    songGroup.SetPaused(true);
}

void AudioSystem::OnUpdate()
{
    const double step = GetDeltaTime();
    if (songChannel) {
        // Volume moves by the frame's seconds, so a full fade takes one second: 0.95 plus a 0.1
        // step clamps to 1 and ends the fade.
        if (fadeState == FadeIn) {
            const double volume = songChannel->GetVolume() + step;
            if (volume >= 1.0) {
                songChannel->SetVolume(1.0f);
                fadeState = FadeIdle;
            } else {
                songChannel->SetVolume(static_cast<float>(volume));
            }
        } else if (fadeState == FadeOut) {
            const double volume = songChannel->GetVolume() - step;
            if (volume <= 0.0) {
                // Stopping and dropping the channel is what lets the queued song start on the next
                // update.
                songChannel->Stop();
                songChannel.reset();
                currentSong.clear();
                fadeState = FadeIdle;
            } else {
                songChannel->SetVolume(static_cast<float>(volume));
            }
        }
    } else if (!queuedSong.empty()) {
        PlaySong(queuedSong);
        queuedSong.clear();
    }
    system.Update();
}

void AudioSystem::PlaySong(const std::string& name)
{
    // currentSong keeps its name while that song fades out, so asking for it again then is ignored
    // and it still ends.
    if (name == currentSong)
        return;
    if (songChannel) {
        // While a channel is open, a new name only replaces the queue, so the last request before
        // the fade ends is the one that plays.
        fadeState = FadeOut;
        queuedSong = name;
        return;
    }
    const auto found = songSounds.find(name);
    if (found == songSounds.end())
        return;
    currentSong = name;
    // Started paused so the group and zero volume are set before the first sample sounds.
    songChannel = system.PlaySound(found->second, true);
    songChannel->SetChannelGroup(songGroup);
    songChannel->SetVolume(0.0f);
    songChannel->SetPaused(false);
    fadeState = FadeIn;
}

void AudioSystem::StopSong()
{
    // Clearing the queue makes the fade end in silence instead of starting another song.
    if (songChannel)
        fadeState = FadeOut;
    queuedSong.clear();
}

platform::sound::Channel AudioSystem::StartEffect(const platform::sound::Sound& sound)
{
    const platform::sound::Channel channel = system.PlaySound(sound, true);
    channel.SetChannelGroup(sfxGroup);
    return channel;
}

void AudioSystem::PlaySFX(const std::string& name)
{
    const auto found = sfxSounds.find(name);
    if (found == sfxSounds.end())
        return;
    const platform::sound::Channel channel = StartEffect(found->second);
    channel.SetVolume(1.0f);
    // A one-semitone shift multiplies the frequency by about 1.0595, so every sound played here
    // sounds a semitone high.
    channel.SetFrequency(ShiftPitch(channel.GetFrequency(), 1.0f));
    channel.SetPaused(false);
    system.Update();
}

void AudioSystem::OnSFXPlayEvent(EVENT::SFXPlayEvent* event)
{
    const auto found = sfxSounds.find(event->name);
    if (found == sfxSounds.end())
        return;
    std::cout << "In with sfx " << event->name << std::endl;
    const float volumeDraw = DrawFraction();
    const float pitchDraw = DrawFraction();
    const platform::sound::Channel channel = StartEffect(found->second);
    channel.SetVolume(0.5f + 0.5f * volumeDraw);
    // Volume lands between 0.5 and 1, and pitch is raised by between 0.1 and 1 semitone.
    channel.SetFrequency(ShiftPitch(channel.GetFrequency(), 0.1f + 0.9f * pitchDraw));
    channel.SetPaused(false);
}

void AudioSystem::OnSongPlayEvent(EVENT::SongPlayEvent* event)
{
    PlaySong(event->name);
}

void AudioSystem::PlayEntitySounds(EntityQuery& query)
{
    const std::vector<COMPONENT::SFXSetting> settings = query.GetComponents<COMPONENT::SFXSetting>();
    const std::vector<COMPONENT::AudioPlay> requests = query.GetComponents<COMPONENT::AudioPlay>();
    const std::vector<Entity>& entities = query.GetEntities();
    // Stops at the shortest of the three lists, so mismatched lengths never index past one of
    // them.
    const std::size_t count = std::min({entities.size(), settings.size(), requests.size()});
    for (std::size_t i = 0; i < count; ++i) {
        // An entity without sources, or asking past the end of its list, plays nothing.
        const COMPONENT::SFXSource* source = entityManager->GetSharedComponent<COMPONENT::SFXSource>(entities[i]);
        if (source && requests[i].index < source->sources.size()) {
            const auto found = sfxSounds.find(source->sources[requests[i].index]);
            if (found != sfxSounds.end()) {
                const float volume = RandomRange(settings[i].minVolume, settings[i].maxVolume);
                const float semitones = RandomRange(settings[i].minPitch, settings[i].maxPitch);
                const platform::sound::Channel channel = StartEffect(found->second);
                channel.SetVolume(volume);
                channel.SetFrequency(ShiftPitch(channel.GetFrequency(), semitones));
                channel.SetPaused(false);
            }
        }
    }
    // Every entity of the query loses its AudioPlay, whether it played or not.
    for (const Entity entity : entities)
        commands.RemoveComponent<COMPONENT::AudioPlay>(entity);
}

float AudioSystem::GetMasterVolume() const { return masterGroup.GetVolume(); }
void AudioSystem::SetMasterVolume(float volume) { masterGroup.SetVolume(volume); }
float AudioSystem::GetSFXVolume() const { return sfxGroup.GetVolume(); }
void AudioSystem::SetSFXVolume(float volume) { sfxGroup.SetVolume(volume); }
float AudioSystem::GetSongVolume() const { return songGroup.GetVolume(); }
void AudioSystem::SetSongVolume(float volume) { songGroup.SetVolume(volume); }
void AudioSystem::StopSFX() { sfxGroup.Stop(); }
void AudioSystem::PauseSFX() { sfxGroup.SetPaused(true); }
void AudioSystem::ResumeSFX() { sfxGroup.SetPaused(false); }
void AudioSystem::PauseSong() { songGroup.SetPaused(true); }
void AudioSystem::ResumeSong() { songGroup.SetPaused(false); }

float AudioSystem::ShiftPitch(float frequency, float semitones)
{
    // The twelfth root of two, from the single-precision 1/12.
    static const float semitoneRatio = std::pow(2.0f, 0.083333336f);
    // Semitones may be negative or fractional: -12 halves the frequency and 12 doubles it.
    return frequency * std::pow(semitoneRatio, semitones);
}

float AudioSystem::RandomRange(float min, float max)
{
    // Equal bounds return without a draw, so a fixed setting leaves the generator's sequence
    // untouched.
    if (min == max)
        return min;
    // With min above max the result still lies between the two, measured from min toward max.
    return min + DrawFraction() * (max - min);
}

} // namespace KV
