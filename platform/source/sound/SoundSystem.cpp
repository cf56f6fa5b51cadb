#include "platform/sound/SoundSystem.h"

#include "AudioDevice.h"
#include "Mixer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <vector>

namespace platform::sound
{
    namespace
    {
        // How much lower the decoder thread's priority is (nice steps).
        [[maybe_unused]] constexpr int DecoderNiceness = 10;

        // Hands the free memory of the C library's arenas back to the system.
        void ReturnFreeMemory()
        {
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
        }

        // The decoder works ahead of need (a sound played before it got there
        // is decoded by the caller), so it runs at a lower priority than the
        // program's other threads: at start-up it would otherwise take a core
        // from the window, the driver and the first frames.
        void LowerThisThreadsPriority()
        {
#if defined(__linux__)
            // On Linux the nice value is each thread's own.
            const auto thread = static_cast<id_t>(gettid());
            errno = 0;
            const int current = getpriority(PRIO_PROCESS, thread);
            if (errno == 0)
                setpriority(PRIO_PROCESS, thread, std::min(current + DecoderNiceness, 19));
#endif
        }

        // A Silent output catches up at most this much after a stall; nobody
        // hears the difference.
        constexpr double MaxSilentCatchUp = 1.0;
        constexpr std::size_t SilentChunkFrames = 1024;
    }

    SoundSystem::SoundSystem(int maxChannels, Output output)
        : m_mixer(std::make_shared<Mixer>(maxChannels, OutputRate))
        , m_output(output)
        , m_lastUpdate(std::chrono::steady_clock::now())
    {
        if (output == Output::Device)
        {
            m_device = AudioDevice::Open(*m_mixer, OutputRate);
            if (!m_device)
                m_output = Output::Silent;
        }
    }

    SoundSystem::~SoundSystem()
    {
        {
            std::lock_guard lock(m_decodeMutex);
            m_stopDecoding = true;
        }
        m_decodeWake.notify_all();
        if (m_decoder.joinable())
            m_decoder.join();
    }

    ChannelGroup SoundSystem::GetMasterChannelGroup() const
    {
        return ChannelGroup(m_mixer, Mixer::MasterGroup);
    }

    ChannelGroup SoundSystem::CreateChannelGroup()
    {
        return ChannelGroup(m_mixer, m_mixer->CreateGroup());
    }

    Sound SoundSystem::CreateSound(const std::string& path, Mode mode)
    {
        std::shared_ptr<SoundData> data = SoundData::Load(path, mode, OutputRate);
        if (data && !data->IsStream())
        {
            std::lock_guard lock(m_decodeMutex);
            m_decodeQueue.push_back(data);
            if (!m_decoder.joinable())
                m_decoder = std::thread(&SoundSystem::DecodeQueued, this);
            m_decodeWake.notify_one();
        }
        return Sound(std::move(data));
    }

    bool SoundSystem::QueueEmpty()
    {
        std::lock_guard lock(m_decodeMutex);
        return m_decodeQueue.empty();
    }

    void SoundSystem::DecodeQueued()
    {
        LowerThisThreadsPriority();
        std::unique_lock lock(m_decodeMutex);
        while (true)
        {
            m_decodeWake.wait(lock, [this] { return m_stopDecoding || !m_decodeQueue.empty(); });
            if (m_stopDecoding)
                return;
            const std::shared_ptr<SoundData> next = m_decodeQueue.front().lock();
            m_decodeQueue.pop_front();
            if (!next)
                continue;
            lock.unlock();
            next->Decode();
            // The decoder's buffers are freed by now; the C library would keep
            // their space in this thread's arena for the rest of the run.
            if (QueueEmpty())
                ReturnFreeMemory();
            lock.lock();
        }
    }

    Channel SoundSystem::PlaySound(const Sound& sound, bool paused)
    {
        if (!sound || !sound.m_data->Decode())
            return Channel();
        const auto [index, generation] = m_mixer->Play(sound.m_data, paused);
        return Channel(m_mixer, index, generation);
    }

    void SoundSystem::Update()
    {
        if (m_output != Output::Silent)
            return;
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - m_lastUpdate).count();
        m_lastUpdate = now;
        m_pendingFrames += std::min(elapsed, MaxSilentCatchUp) * OutputRate;
        m_silentScratch.resize(SilentChunkFrames * OutputChannels);
        while (m_pendingFrames >= 1.0)
        {
            const std::size_t frames = std::min(SilentChunkFrames, static_cast<std::size_t>(m_pendingFrames));
            m_mixer->Render(m_silentScratch.data(), frames);
            m_pendingFrames -= static_cast<double>(frames);
        }
    }

    void SoundSystem::Render(std::span<float> frames)
    {
        m_mixer->Render(frames.data(), frames.size() / OutputChannels);
    }
}
