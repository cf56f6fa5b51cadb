#pragma once

#include "SoundData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::sound
{
    // The channels and groups of one sound system, and the mix of them. Every
    // member takes the lock itself; the Channel and ChannelGroup handles reach
    // their slots through WithChannel and WithGroup.
    class Mixer
    {
    public:
        static constexpr std::uint32_t MasterGroup = 0;
        static constexpr std::uint32_t NoGroup = UINT32_MAX;

        struct ChannelState
        {
            std::uint32_t generation = 1;
            bool active = false;
            std::shared_ptr<SoundData> sound;
            double position = 0.0;  // in frames of the sound (or of its stream window)
            float volume = 1.0f;
            float frequency = 0.0f;
            bool paused = false;
            std::uint32_t group = MasterGroup;
            std::uint64_t startOrder = 0;
            float heardGain = 0.0f;  // the gain the last mixed frame had, for ramping
        };

        struct GroupState
        {
            float volume = 1.0f;
            bool paused = false;
            std::uint32_t parent = NoGroup;
        };

        Mixer(int maxChannels, int outputRate);

        // Runs `action` on the live channel (index, generation) under the lock;
        // false when the channel has finished or never existed.
        template <typename Action>
        bool WithChannel(std::uint32_t index, std::uint32_t generation, Action&& action)
        {
            std::lock_guard lock(m_mutex);
            ChannelState* channel = FindChannel(index, generation);
            if (channel == nullptr)
                return false;
            action(*channel);
            return true;
        }

        template <typename Action>
        bool WithGroup(std::uint32_t index, Action&& action)
        {
            std::lock_guard lock(m_mutex);
            if (index >= m_groups.size())
                return false;
            action(m_groups[index]);
            return true;
        }

        bool IsChannelLive(std::uint32_t index, std::uint32_t generation);
        void StopChannel(std::uint32_t index, std::uint32_t generation);
        bool SetChannelGroup(std::uint32_t index, std::uint32_t generation, std::uint32_t group);

        std::uint32_t CreateGroup();
        bool IsGroup(std::uint32_t index);
        // Reparents `child` under `parent`; refused if it would make a cycle.
        bool AddGroup(std::uint32_t parent, std::uint32_t child);
        // Stops every channel of the group and of the groups below it.
        void StopGroup(std::uint32_t group);

        // Returns (index, generation) of the channel now playing `sound`.
        std::pair<std::uint32_t, std::uint32_t> Play(std::shared_ptr<SoundData> sound, bool paused);

        // Overwrites `frames` stereo frames of `out` with the next part of the mix.
        void Render(float* out, std::size_t frames);

    private:
        ChannelState* FindChannel(std::uint32_t index, std::uint32_t generation);
        bool IsWithin(std::uint32_t group, std::uint32_t ancestor) const;
        void Release(ChannelState& channel);
        // Mixes one channel into `out`; false when its sound has run out.
        bool MixChannel(ChannelState& channel, float gain, float* out, std::size_t frames);

        std::mutex m_mutex;
        const int m_outputRate;
        std::vector<ChannelState> m_channels;
        std::vector<GroupState> m_groups;
        std::uint64_t m_nextStartOrder = 0;
        // Scratch of Render, per group.
        std::vector<float> m_groupGain;
        std::vector<unsigned char> m_groupPaused;
    };
}
