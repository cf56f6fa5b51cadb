#pragma once

#include <memory>

namespace platform::sound
{
    class SoundData;

    // A loaded sound (decoded samples, or an open stream). Copies share it; the
    // last copy, or the last channel playing it, frees it. An empty Sound is
    // what a failed load returns: playing it gives an invalid channel.
    class Sound
    {
    public:
        Sound() = default;

        explicit operator bool() const { return m_data != nullptr; }
        // Frames per second the sound plays at by default.
        float GetDefaultFrequency() const;

    private:
        friend class SoundSystem;
        explicit Sound(std::shared_ptr<SoundData> data) : m_data(std::move(data)) {}

        std::shared_ptr<SoundData> m_data;
    };
}
