/*
 * Gives ChannelGroup and Channel handles a small interface for a Mixer they hold only weakly, by
 * index and, for channels, by generation. Each call locks the weak pointer first and does nothing
 * once the mixer is gone. Getters then keep their default of 0 or false. Changes and reads run as
 * callbacks inside the mixer's WithGroup and WithChannel, so the mixer reaches its own state under
 * its own lock. A channel handle stops resolving once its slot is released, because release bumps
 * the slot's generation.
 */
#include "platform/sound/Handles.h"

#include "Mixer.h"

#include <cmath>

namespace platform::sound
{
    ChannelGroup::ChannelGroup(std::weak_ptr<Mixer> mixer, std::uint32_t index)
        : m_mixer(std::move(mixer))
        , m_index(index)
    {
    }

    // Valid while the mixer lives and the index is within its current list of groups.
    bool ChannelGroup::IsValid() const
    {
        const auto mixer = m_mixer.lock();
        return mixer && mixer->IsGroup(m_index);
    }

    void ChannelGroup::SetVolume(float volume) const
    {
        // NaN or infinity is dropped here, so it never reaches the gain products in Mixer::Render.
        if (!std::isfinite(volume))
            return;
        if (const auto mixer = m_mixer.lock())
            mixer->WithGroup(m_index, [volume](Mixer::GroupState& group) { group.volume = volume; });
    }

    // Stays 0 when the mixer is gone or the callback is not run.
    float ChannelGroup::GetVolume() const
    {
        float volume = 0.0f;
        if (const auto mixer = m_mixer.lock())
            mixer->WithGroup(m_index, [&volume](const Mixer::GroupState& group) { volume = group.volume; });
        return volume;
    }

    void ChannelGroup::SetPaused(bool paused) const
    {
        if (const auto mixer = m_mixer.lock())
            mixer->WithGroup(m_index, [paused](Mixer::GroupState& group) { group.paused = paused; });
    }

    bool ChannelGroup::GetPaused() const
    {
        bool paused = false;
        if (const auto mixer = m_mixer.lock())
            mixer->WithGroup(m_index, [&paused](const Mixer::GroupState& group) { paused = group.paused; });
        return paused;
    }

    void ChannelGroup::Stop() const
    {
        if (const auto mixer = m_mixer.lock())
            mixer->StopGroup(m_index);
    }

    // Both handles must reach the same live mixer, because a group index from another mixer would
    // name an unrelated group. The mixer refuses cycles, and the result is discarded.
    void ChannelGroup::AddGroup(const ChannelGroup& child) const
    {
        const auto mixer = m_mixer.lock();
        if (mixer && mixer == child.m_mixer.lock())
            mixer->AddGroup(m_index, child.m_index);
    }

    Channel::Channel(std::weak_ptr<Mixer> mixer, std::uint32_t index, std::uint32_t generation)
        : m_mixer(std::move(mixer))
        , m_index(index)
        , m_generation(generation)
    {
    }

    // True while the slot is active with the same generation, paused or not. It turns false once
    // Render releases a sound that has run out.
    bool Channel::IsPlaying() const
    {
        const auto mixer = m_mixer.lock();
        return mixer && mixer->IsChannelLive(m_index, m_generation);
    }

    void Channel::SetVolume(float volume) const
    {
        if (!std::isfinite(volume))
            return;
        if (const auto mixer = m_mixer.lock())
            mixer->WithChannel(m_index, m_generation, [volume](Mixer::ChannelState& channel) { channel.volume = volume; });
    }

    float Channel::GetVolume() const
    {
        float volume = 0.0f;
        if (const auto mixer = m_mixer.lock())
            mixer->WithChannel(m_index, m_generation, [&volume](const Mixer::ChannelState& channel) { volume = channel.volume; });
        return volume;
    }

    void Channel::SetFrequency(float frequency) const
    {
        // Zero would give the mixer a step of zero and hold the channel on one frame, so only
        // finite positive rates pass.
        if (!std::isfinite(frequency) || frequency <= 0.0f)
            return;
        if (const auto mixer = m_mixer.lock())
            mixer->WithChannel(m_index, m_generation, [frequency](Mixer::ChannelState& channel) { channel.frequency = frequency; });
    }

    float Channel::GetFrequency() const
    {
        float frequency = 0.0f;
        if (const auto mixer = m_mixer.lock())
            mixer->WithChannel(m_index, m_generation, [&frequency](const Mixer::ChannelState& channel) { frequency = channel.frequency; });
        return frequency;
    }

    void Channel::SetPaused(bool paused) const
    {
        if (const auto mixer = m_mixer.lock())
            mixer->WithChannel(m_index, m_generation, [paused](Mixer::ChannelState& channel) { channel.paused = paused; });
    }

    bool Channel::GetPaused() const
    {
        bool paused = false;
        if (const auto mixer = m_mixer.lock())
            mixer->WithChannel(m_index, m_generation, [&paused](const Mixer::ChannelState& channel) { paused = channel.paused; });
        return paused;
    }

    // The mixer itself checks the group index against its group count.
    void Channel::SetChannelGroup(const ChannelGroup& group) const
    {
        const auto mixer = m_mixer.lock();
        if (mixer && mixer == group.m_mixer.lock())
            mixer->SetChannelGroup(m_index, m_generation, group.m_index);
    }

    // A stale handle fails the generation check, so it cannot stop a newer sound that reuses its
    // slot.
    void Channel::Stop() const
    {
        if (const auto mixer = m_mixer.lock())
            mixer->StopChannel(m_index, m_generation);
    }
}
