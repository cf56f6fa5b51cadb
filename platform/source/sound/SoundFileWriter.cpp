/*
 * Writes interleaved float samples to a new file with libsndfile, either as 16-bit PCM WAV or as
 * Ogg Vorbis. On any failure it prints one line to stdout and returns false.
 */
#include "platform/sound/SoundFileWriter.h"

#include <sndfile.h>

#include <iostream>

namespace platform::sound
{
    bool WriteSoundFile(const std::string& path, SoundFileFormat format,
                        std::span<const float> samples, int channels, int rate)
    {
        // The sample count must be a whole number of frames: 1001 samples with 2 channels is
        // refused, while 1000 gives 500 frames.
        if (channels <= 0 || rate <= 0 || samples.size() % static_cast<std::size_t>(channels) != 0)
        {
            std::cout << "Sound: cannot write \"" << path << "\": bad channel count or rate" << std::endl;
            return false;
        }
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format == SoundFileFormat::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                                                     : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        if (file == nullptr)
        {
            std::cout << "Sound: cannot write \"" << path << "\": " << sf_strerror(nullptr) << std::endl;
            return false;
        }
        const sf_count_t frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels));
        const sf_count_t written = sf_writef_float(file, samples.data(), frames);
        // The file is closed even after a short write, and a failed close also makes the whole
        // call fail.
        const bool closed = sf_close(file) == 0;
        const bool ok = written == frames && closed;
        if (!ok)
            std::cout << "Sound: cannot write \"" << path << "\": short write" << std::endl;
        return ok;
    }
}
