#pragma once

#include <span>
#include <string>

namespace platform::sound
{
    enum class SoundFileFormat
    {
        Wav,  // 16-bit PCM
        Ogg,  // Vorbis
    };

    // Writes interleaved float frames (-1..1) to a sound file, for tools and
    // tests that need sounds of known content. False (and one line on stdout)
    // when the file cannot be written.
    bool WriteSoundFile(const std::string& path, SoundFileFormat format,
                        std::span<const float> samples, int channels, int rate);
}
