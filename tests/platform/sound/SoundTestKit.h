#pragma once

#include "platform/sound/SoundFileWriter.h"
#include "platform/sound/SoundSystem.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

// A private temporary folder for generated sound files, removed afterwards.
class TempSoundFolder
{
public:
    TempSoundFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaril-sound-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempSoundFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempSoundFolder(const TempSoundFolder&) = delete;
    TempSoundFolder& operator=(const TempSoundFolder&) = delete;

    const std::filesystem::path& Root() const { return m_path; }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }

    // A sine of `hz` for `frames` frames, the same on every channel.
    std::string WriteSine(const std::string& name, double hz, std::size_t frames, int rate = 48000,
                          int channels = 1, float amplitude = 0.5f,
                          platform::sound::SoundFileFormat format = platform::sound::SoundFileFormat::Wav) const
    {
        std::vector<float> samples;
        for (std::size_t i = 0; i < frames; ++i)
        {
            const float value = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
            for (int c = 0; c < channels; ++c)
                samples.push_back(value);
        }
        const std::string path = Path(name);
        platform::sound::WriteSoundFile(path, format, samples, channels, rate);
        return path;
    }

private:
    std::filesystem::path m_path;
};

// The next `frames` stereo frames of the mix.
inline std::vector<float> RenderFrames(platform::sound::SoundSystem& system, std::size_t frames)
{
    std::vector<float> out(frames * 2);
    system.Render(out);
    return out;
}

// Root mean square of one side (0 left, 1 right) over frames [from, to).
inline double Rms(const std::vector<float>& stereo, std::size_t from, std::size_t to, int side = 0)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
    {
        const double v = stereo[2 * i + static_cast<std::size_t>(side)];
        sum += v * v;
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Sign changes of the left side over frames [from, to).
inline int ZeroCrossings(const std::vector<float>& stereo, std::size_t from, std::size_t to)
{
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i)
    {
        if ((stereo[2 * (i - 1)] < 0.0f) != (stereo[2 * i] < 0.0f))
            ++count;
    }
    return count;
}
