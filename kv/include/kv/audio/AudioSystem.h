// Sound effects and background songs, played by name. Every .wav and .ogg file
// of "Resources\Audio\SFX" and "Resources\Audio\Song" beside the program is
// loaded once at construction; effects play once on the effects group, songs
// loop one at a time on the song group, and a change of song fades the current
// one out before the next one fades in.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "platform/sound/SoundSystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace KV {

class EntityQuery;

namespace EVENT {
struct SFXPlayEvent;
struct SongPlayEvent;
} // namespace EVENT

class AudioSystem : public ComponentSystem
{
public:
    // What the current song is doing.
    static constexpr std::int32_t FadeIdle = 0;
    static constexpr std::int32_t FadeIn = 1;
    static constexpr std::int32_t FadeOut = 2;

    // Sounds from the folders beside the program, heard on the audio device.
    AudioSystem();
    // Sounds from the folders under `folder`, mixed to `output` (tests).
    AudioSystem(std::string folder, platform::sound::Output output);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Subscribes the sound events and registers the audio component types.
    void OnCreate(std::uint32_t capacity) override;
    void OnDestroy() override;
    // Advances the song fades by one step of game time.
    void OnUpdate() override;

    // The named effect once, at full volume, one semitone up. Unknown names do nothing.
    void PlaySFX(const std::string& name);
    // Starts the named song, or queues it behind the fade-out of the current one.
    void PlaySong(const std::string& name);
    // Fades the current song out, with nothing to follow.
    void StopSong();

    void OnSFXPlayEvent(EVENT::SFXPlayEvent* event);
    void OnSongPlayEvent(EVENT::SongPlayEvent* event);
    // Plays the effect each entity of `query` (SFXSetting and AudioPlay) asks
    // for, then drops the requests through the command buffer.
    void PlayEntitySounds(EntityQuery& query);

    float GetMasterVolume() const;
    void SetMasterVolume(float volume);
    float GetSFXVolume() const;
    void SetSFXVolume(float volume);
    float GetSongVolume() const;
    void SetSongVolume(float volume);
    void StopSFX();
    void PauseSFX();
    void ResumeSFX();
    void PauseSong();
    void ResumeSong();

    // frequency × 2^(semitones / 12).
    static float ShiftPitch(float frequency, float semitones);
    // min + u × (max − min) with u drawn from KV::Rand; min when both are equal (no draw).
    static float RandomRange(float min, float max);

    // The song state, for tools and tests.
    const std::string& GetCurrentSong() const { return currentSong; }
    const std::string& GetQueuedSong() const { return queuedSong; }
    std::int32_t GetFadeState() const { return fadeState; }
    // The current song's channel; none when no song plays.
    const std::optional<platform::sound::Channel>& GetSongChannel() const { return songChannel; }
    bool HasSFX(const std::string& name) const { return sfxSounds.contains(name); }
    bool HasSong(const std::string& name) const { return songSounds.contains(name); }
    platform::sound::SoundSystem& GetSoundSystem() { return system; }

private:
    using SoundTable = std::unordered_map<std::string, platform::sound::Sound>;

    void LoadFolder(const std::string& folder, SoundTable& table, platform::sound::Mode mode);
    // Starts a sound paused on the effects group, so it is set up before it is heard.
    platform::sound::Channel StartEffect(const platform::sound::Sound& sound);

    std::string exeFolder;
    platform::sound::SoundSystem system;
    platform::sound::ChannelGroup masterGroup;
    platform::sound::ChannelGroup sfxGroup;
    platform::sound::ChannelGroup songGroup;
    std::optional<platform::sound::Channel> songChannel;
    std::string currentSong;
    std::string queuedSong;
    SoundTable sfxSounds;
    SoundTable songSounds;
    platform::sound::Mode sfxMode = platform::sound::ModeDefault;
    platform::sound::Mode songMode = platform::sound::ModeLoopNormal | platform::sound::ModeCreateStream;
    std::int32_t fadeState = FadeIdle;
};

} // namespace KV
