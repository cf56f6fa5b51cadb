#pragma once

#include "platform/sound/Handles.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundMode.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace platform::sound
{
    class AudioDevice;
    class SoundData;

    // Where the mix goes.
    enum class Output
    {
        // The audio device; without one, falls back to Silent (one line on stdout).
        Device,
        // Nothing is heard, but Update advances the mix in real time so that
        // sounds end and free their channels as they would on a device.
        Silent,
        // Only Render advances the mix (tests).
        Manual,
    };

    // Loads sounds and mixes the channels playing them into stereo float frames
    // at OutputRate. Thread-safe: the device mixes on its own thread.
    class SoundSystem
    {
    public:
        static constexpr int OutputRate = 48000;
        static constexpr int OutputChannels = 2;

        explicit SoundSystem(int maxChannels, Output output = Output::Device);
        ~SoundSystem();
        SoundSystem(const SoundSystem&) = delete;
        SoundSystem& operator=(const SoundSystem&) = delete;

        // Where the mix actually goes (Device falls back to Silent).
        Output GetOutput() const { return m_output; }

        ChannelGroup GetMasterChannelGroup() const;
        // A new group, placed under the master group.
        ChannelGroup CreateChannelGroup();

        // Opens a .wav or .ogg file (path separators may be `\`). A file that
        // cannot be read, is truncated or holds no frames gives one line on
        // stdout and an empty Sound. A whole (not streamed) sound is decoded
        // on a background thread; playing it before that is done decodes it
        // at once. Damage found only then gives the line at that point, and
        // the sound plays nothing.
        Sound CreateSound(const std::string& path, Mode mode);

        // Starts `sound` from its beginning on a free channel in the master
        // group (when all are busy, the oldest one-shot sound gives its channel
        // up, a looping one only if nothing else plays), at
        // volume 1 and the sound's default frequency. Playing a streamed sound
        // stops the channel that played it before.
        Channel PlaySound(const Sound& sound, bool paused);

        // Advances a Silent output to the present; nothing to do otherwise.
        void Update();

        // Mixes the next frames.size() / 2 stereo frames into `frames`.
        void Render(std::span<float> frames);

    private:
        void DecodeQueued();
        bool QueueEmpty();

        std::shared_ptr<Mixer> m_mixer;
        std::unique_ptr<AudioDevice> m_device;
        Output m_output;
        std::chrono::steady_clock::time_point m_lastUpdate;
        double m_pendingFrames = 0.0;
        std::vector<float> m_silentScratch;

        // Whole sounds waiting to be decoded; the decoder thread exists while
        // any do.
        std::mutex m_decodeMutex;
        std::condition_variable m_decodeWake;
        std::deque<std::weak_ptr<SoundData>> m_decodeQueue;
        bool m_stopDecoding = false;
        std::thread m_decoder;
    };
}
