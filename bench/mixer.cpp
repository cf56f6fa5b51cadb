// Cost of mixing one device buffer (1024 frames) with many channels playing:
// whole effects resampled at an odd pitch, and a streamed looping song.
#include "platform/sound/SoundFileWriter.h"
#include "platform/sound/SoundSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <vector>

using namespace platform::sound;

namespace {

// Samples a 440 Hz sine at 44.1 kHz with amplitude 0.1 and writes it as a mono WAV, so 44100 * 4
// frames gives a 4 s file.
std::filesystem::path WriteSine(const std::filesystem::path& folder, const char* name, std::size_t frames)
{
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = 0.1f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / 44100.0));
    const auto path = folder / name;
    WriteSoundFile(path.string(), SoundFileFormat::Wav, samples, 1, 44100);
    return path;
}

void BM_MixBuffer(benchmark::State& state)
{
    // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so the pattern must end
    // with them; on failure the benchmark is skipped.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaril-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    {
        SoundSystem system(128, Output::Manual);
        const Sound effect = system.CreateSound(WriteSine(folder, "effect.wav", 44100 * 4).string(), ModeLoopNormal);
        const Sound song = system.CreateSound(WriteSine(folder, "song.wav", 44100 * 10).string(),
                                              ModeCreateStream | ModeLoopNormal);
        ChannelGroup effects = system.CreateChannelGroup();
        // The song takes one channel and the loop starts at 1, so Arg 16 plays the song plus 15
        // effects.
        system.PlaySound(song, false);
        for (int i = 1; i < state.range(0); ++i) {
            const Channel channel = system.PlaySound(effect, false);
            channel.SetChannelGroup(effects);
            // Each effect plays at a rate off its file's default, the odd pitch that forces
            // resampling.
            channel.SetFrequency(effect.GetDefaultFrequency() * 1.0595f);
        }
        // 1024 frames of two interleaved samples each.
        std::vector<float> buffer(1024 * 2);
        for (auto _ : state) {
            system.Render(buffer);
            benchmark::DoNotOptimize(buffer.data());
        }
        // Items are channel-frames: Arg 100 counts 102,400 per rendered buffer.
        state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(16)->Arg(100);
