/*
 * Mixes a fixed set of channel slots into a stereo float buffer on the audio thread, under a mutex
 * shared with every control call. Play takes a free slot or evicts one and returns its index and
 * generation. Release clears the slot and bumps the generation, which strands old handles. Groups
 * form a tree through parent indices. Render first folds each group's chain into one gain and
 * pause flag, then mixes every active channel through MixChannel. MixChannel feeds 16-bit memory
 * samples or a stream decoder's window to MixSamples, and channels that run out are released.
 */
#include "Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::sound
{
    namespace
    {
        // Volume changes (fades step once per game update) are spread over
        // this many frames so that they do not click.
        constexpr std::size_t RampFrames = 256;
        // Upper bound of the clamp on the constructor's channel count.
        constexpr int MaxChannels = 4096;

        float ToFloat(float sample) { return sample; }
        // Lets MixSamples read float stream frames and 16-bit memory samples alike.
        float ToFloat(std::int16_t sample) { return static_cast<float>(sample) * SampleScale; }

        // Adds `frames` frames of `source` (stereo, `count` frames), read from
        // `position` onwards at `step` source frames per output frame with
        // linear interpolation. False when a non-looping source has run out.
        template <typename Sample>
        bool MixSamples(const Sample* source, std::size_t count, bool loop, double& position, double step,
                        float& heardGain, float gain, float* out, std::size_t frames)
        {
            // An empty source reports itself finished, so the caller releases the channel.
            if (count == 0)
                return false;
            const double length = static_cast<double>(count);
            const std::size_t ramp = std::min(frames, RampFrames);
            // Gain moves linearly from heardGain to gain over the first min(frames, 256) frames.
            // For example, 0 to 1 over 1024 frames steps by 1/256 and reaches 1 at frame 255.
            const float rampStep = ramp > 0 ? (gain - heardGain) / static_cast<float>(ramp) : 0.0f;
            float g = heardGain;
            for (std::size_t i = 0; i < frames; ++i)
            {
                if (position >= length)
                {
                    // Frames after the end of a non-looping sound get nothing added, which leaves
                    // them silent.
                    if (!loop)
                    {
                        heardGain = gain;
                        return false;
                    }
                    // Wraps: with length 1000, a position of 1000.5 becomes 0.5.
                    position = std::fmod(position, length);
                }
                const std::size_t i0 = static_cast<std::size_t>(position);
                const float frac = static_cast<float>(position - static_cast<double>(i0));
                const Sample* a = source + 2 * i0;
                const float left = ToFloat(a[0]);
                const float right = ToFloat(a[1]);
                float nextLeft = 0.0f;
                float nextRight = 0.0f;
                // The interpolation partner is the next frame, or the first frame when a loop
                // wraps, or silence at the end of a one-shot. At position 10.25, frames 10 and 11
                // are mixed 0.75 to 0.25.
                if (i0 + 1 < count)
                {
                    nextLeft = ToFloat(a[2]);
                    nextRight = ToFloat(a[3]);
                }
                else if (loop)
                {
                    nextLeft = ToFloat(source[0]);
                    nextRight = ToFloat(source[1]);
                }
                g = i < ramp ? g + rampStep : gain;
                out[2 * i] += g * (left + (nextLeft - left) * frac);
                out[2 * i + 1] += g * (right + (nextRight - right) * frac);
                position += step;
            }
            heardGain = gain;
            // Keeps the position below the length between calls.
            if (loop && position >= length)
                position = std::fmod(position, length);
            return true;
        }
    }

    // The channel count is clamped to 1..MaxChannels. The single starting group is the master, and
    // CreateGroup parents new groups to it.
    Mixer::Mixer(int maxChannels, int outputRate)
        : m_outputRate(outputRate)
        , m_channels(static_cast<std::size_t>(std::clamp(maxChannels, 1, MaxChannels)))
        , m_groups(1)
    {
    }

    Mixer::ChannelState* Mixer::FindChannel(std::uint32_t index, std::uint32_t generation)
    {
        if (index >= m_channels.size())
            return nullptr;
        ChannelState& channel = m_channels[index];
        // The generation must match, so an old handle cannot reach a slot that has been reused.
        return channel.active && channel.generation == generation ? &channel : nullptr;
    }

    bool Mixer::IsChannelLive(std::uint32_t index, std::uint32_t generation)
    {
        std::lock_guard lock(m_mutex);
        return FindChannel(index, generation) != nullptr;
    }

    void Mixer::StopChannel(std::uint32_t index, std::uint32_t generation)
    {
        std::lock_guard lock(m_mutex);
        if (ChannelState* channel = FindChannel(index, generation))
            Release(*channel);
    }

    bool Mixer::SetChannelGroup(std::uint32_t index, std::uint32_t generation, std::uint32_t group)
    {
        std::lock_guard lock(m_mutex);
        ChannelState* channel = FindChannel(index, generation);
        if (channel == nullptr || group >= m_groups.size())
            return false;
        channel->group = group;
        return true;
    }

    // Drops the slot's reference to the sound and bumps the generation, so every outstanding
    // handle to this play stops resolving.
    void Mixer::Release(ChannelState& channel)
    {
        channel.active = false;
        channel.sound.reset();
        ++channel.generation;
    }

    std::uint32_t Mixer::CreateGroup()
    {
        std::lock_guard lock(m_mutex);
        GroupState group;
        group.parent = MasterGroup;
        m_groups.push_back(group);
        return static_cast<std::uint32_t>(m_groups.size() - 1);
    }

    bool Mixer::IsGroup(std::uint32_t index)
    {
        std::lock_guard lock(m_mutex);
        return index < m_groups.size();
    }

    // Walks the parent chain, starting with the group itself. The caller must hold m_mutex. The
    // walk ends because AddGroup refuses cycles.
    bool Mixer::IsWithin(std::uint32_t group, std::uint32_t ancestor) const
    {
        for (std::uint32_t at = group; at != NoGroup; at = m_groups[at].parent)
        {
            if (at == ancestor)
                return true;
        }
        return false;
    }

    bool Mixer::AddGroup(std::uint32_t parent, std::uint32_t child)
    {
        std::lock_guard lock(m_mutex);
        if (parent >= m_groups.size() || child >= m_groups.size() || child == MasterGroup)
            return false;
        // Refuses a parent that lies inside the child's subtree, which includes the child itself.
        // For example, if B's parent is A, AddGroup(B, A) would make a loop.
        if (IsWithin(parent, child))
            return false;
        m_groups[child].parent = parent;
        return true;
    }

    void Mixer::StopGroup(std::uint32_t group)
    {
        std::lock_guard lock(m_mutex);
        if (group >= m_groups.size())
            return;
        for (ChannelState& channel : m_channels)
        {
            // Stops channels in the group and in all of its descendant groups.
            if (channel.active && IsWithin(channel.group, group))
                Release(channel);
        }
    }

    std::pair<std::uint32_t, std::uint32_t> Mixer::Play(std::shared_ptr<SoundData> sound, bool paused)
    {
        std::lock_guard lock(m_mutex);
        // A stream has a single decoder, so playing it again stops every channel reading it and
        // starts the decoder over.
        if (sound->IsStream())
        {
            // One decoder, one reader.
            for (ChannelState& channel : m_channels)
            {
                if (channel.active && channel.sound == sound)
                    Release(channel);
            }
            sound->GetStream().Rewind();
        }
        auto slot = std::find_if(m_channels.begin(), m_channels.end(),
                                 [](const ChannelState& channel) { return !channel.active; });
        if (slot == m_channels.end())
        {
            // Take over the oldest one-shot sound; a looping one (a song) only
            // when nothing else plays.
            slot = std::min_element(m_channels.begin(), m_channels.end(),
                                    [](const ChannelState& a, const ChannelState& b)
                                    {
                                        const bool aLoops = a.sound->Loops();
                                        const bool bLoops = b.sound->Loops();
                                        // Any non-looping sound ranks below a looping one; within
                                        // a rank, the lower startOrder is older. All slots are
                                        // active here, so every sound pointer is set.
                                        return aLoops != bLoops ? bLoops : a.startOrder < b.startOrder;
                                    });
            Release(*slot);
        }
        slot->active = true;
        // Read before the sound is moved into the slot on the next line.
        slot->frequency = sound->GetDefaultFrequency();
        slot->sound = std::move(sound);
        slot->position = 0.0;
        slot->volume = 1.0f;
        slot->paused = paused;
        slot->group = MasterGroup;
        slot->startOrder = m_nextStartOrder++;
        // A new sound fades in from silence over the ramp.
        slot->heardGain = 0.0f;
        return {static_cast<std::uint32_t>(slot - m_channels.begin()), slot->generation};
    }

    bool Mixer::MixChannel(ChannelState& channel, float gain, float* out, std::size_t frames)
    {
        // For example, a 22050 Hz sound on a 44100 Hz output steps 0.5 source frames per output
        // frame.
        const double step = static_cast<double>(channel.frequency) / m_outputRate;
        SoundData& sound = *channel.sound;
        if (!sound.IsStream())
        {
            const std::vector<std::int16_t>& samples = sound.GetSamples();
            return MixSamples(samples.data(), samples.size() / 2, sound.Loops(), channel.position, step,
                              channel.heardGain, gain, out, frames);
        }
        // The window must reach one frame past the last one read, for the
        // interpolation; the decoder wraps looping files inside it.
        StreamDecoder& stream = sound.GetStream();
        // From position 0.5 with step 0.5 and 1024 frames, this asks for 512 + 2 = 514 frames.
        // Looping is off in MixSamples because the decoder wraps.
        stream.Fill(static_cast<std::size_t>(channel.position + step * static_cast<double>(frames)) + 2);
        const bool more = MixSamples(stream.GetFrames(), stream.GetFrameCount(), false, channel.position, step,
                                     channel.heardGain, gain, out, frames);
        // Discards whole frames already passed and keeps the fraction: position 512.5 discards 512
        // and leaves 0.5.
        const std::size_t consumed = std::min(static_cast<std::size_t>(channel.position), stream.GetFrameCount());
        stream.Discard(consumed);
        channel.position -= static_cast<double>(consumed);
        // A channel whose window ran short stays alive while the decoder still has data to come.
        return more || !stream.HasEnded();
    }

    void Mixer::Render(float* out, std::size_t frames)
    {
        // Zeroed before locking, since every channel adds into the buffer.
        std::fill(out, out + 2 * frames, 0.0f);
        std::lock_guard lock(m_mutex);

        // A group's volume multiplies down the chain; a paused group anywhere
        // up the chain silences it.
        m_groupGain.assign(m_groups.size(), 1.0f);
        m_groupPaused.assign(m_groups.size(), 0);
        for (std::size_t g = 0; g < m_groups.size(); ++g)
        {
            for (std::uint32_t at = static_cast<std::uint32_t>(g); at != NoGroup; at = m_groups[at].parent)
            {
                m_groupGain[g] *= m_groups[at].volume;
                m_groupPaused[g] |= m_groups[at].paused ? 1 : 0;
            }
        }

        for (ChannelState& channel : m_channels)
        {
            if (!channel.active)
                continue;
            // A paused channel keeps its position but is not advanced.
            if (channel.paused || m_groupPaused[channel.group] != 0)
            {
                // Resuming ramps up from silence.
                channel.heardGain = 0.0f;
                continue;
            }
            // A channel that ran out is released, which frees its slot for Play.
            if (!MixChannel(channel, channel.volume * m_groupGain[channel.group], out, frames))
                Release(channel);
        }

        // The sum of many channels can exceed full scale, so each sample is clamped to [-1, 1].
        for (std::size_t i = 0; i < 2 * frames; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}
