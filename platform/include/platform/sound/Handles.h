#pragma once

#include <cstdint>
#include <memory>

namespace platform::sound
{
    class Mixer;

    // A group of channels: its volume multiplies theirs, pausing or stopping it
    // pauses or stops every channel in it and in the groups below it.
    // A default-constructed group, or one whose sound system is gone, ignores
    // every call and reads as volume 0, not paused.
    class ChannelGroup
    {
    public:
        ChannelGroup() = default;

        bool IsValid() const;

        void SetVolume(float volume) const;
        float GetVolume() const;
        void SetPaused(bool paused) const;
        bool GetPaused() const;
        void Stop() const;

        // Moves `child` under this group. Refused when it would make a cycle
        // or when the two groups belong to different systems.
        void AddGroup(const ChannelGroup& child) const;

    private:
        friend class SoundSystem;
        friend class Channel;
        ChannelGroup(std::weak_ptr<Mixer> mixer, std::uint32_t index);

        std::weak_ptr<Mixer> m_mixer;
        std::uint32_t m_index = 0;
    };

    // One playing sound. The handle carries the generation of its slot, so once
    // the sound has finished or been stopped (and the slot reused) every call on
    // it does nothing and reads as not playing.
    class Channel
    {
    public:
        Channel() = default;

        // True while the channel still plays (paused or not).
        bool IsPlaying() const;

        void SetVolume(float volume) const;
        float GetVolume() const;
        // Playback rate in frames per second; the sound's own rate plays it at
        // its pitch, twice that an octave higher. Values that are not finite
        // and positive are ignored.
        void SetFrequency(float frequency) const;
        float GetFrequency() const;
        void SetPaused(bool paused) const;
        bool GetPaused() const;
        void SetChannelGroup(const ChannelGroup& group) const;
        void Stop() const;

    private:
        friend class SoundSystem;
        Channel(std::weak_ptr<Mixer> mixer, std::uint32_t index, std::uint32_t generation);

        std::weak_ptr<Mixer> m_mixer;
        std::uint32_t m_index = 0;
        std::uint32_t m_generation = 0;
    };
}
