#pragma once

#include "platform/sound/Sound.h"
#include "platform/sound/SoundMode.h"

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::sound
{
    // Reads a sound file in blocks into a window of stereo frames at the file's
    // own rate. A looping decoder continues with the first frame after the last
    // one, so the window never shows a seam.
    class StreamDecoder
    {
    public:
        // Null, with the reason in `error`, when the file cannot be streamed.
        static std::unique_ptr<StreamDecoder> Open(const std::string& path, bool loop, std::string& error);

        int GetRate() const { return m_rate; }

        // Back to the first frame, with an empty window.
        void Rewind();
        // Decodes until the window holds `frames` frames or the file has ended.
        void Fill(std::size_t frames);
        const float* GetFrames() const { return m_window.data(); }
        std::size_t GetFrameCount() const { return m_window.size() / 2; }
        // Drops the first `frames` frames of the window.
        void Discard(std::size_t frames);
        // True once a non-looping file has been read to its end.
        bool HasEnded() const { return m_ended; }

    private:
        struct FileCloser
        {
            void operator()(SNDFILE* file) const { sf_close(file); }
        };

        StreamDecoder(SNDFILE* file, const SF_INFO& info, bool loop);

        std::unique_ptr<SNDFILE, FileCloser> m_file;
        int m_channels;
        int m_rate;
        bool m_loop;
        bool m_ended = false;
        std::vector<float> m_block;   // one block as read, in the file's channel layout
        std::vector<float> m_window;  // decoded stereo frames not yet played
    };

    // What a Sound refers to: either the whole sound as stereo frames at the
    // output rate, or a decoder that streams it while it plays. Whole sounds
    // keep 16-bit samples: every effect is decoded ahead, and at the output
    // rate in stereo floats they would take twice the memory for no audible
    // gain (the game's effects are 16-bit files).
    class SoundData
    {
    public:
        // Null, after one line on stdout, when the file cannot be used. A whole
        // sound is only checked here (its header, both ends of its data);
        // decoding and resampling it wait for Decode, which a game with many
        // effects would otherwise pay for all at start-up.
        static std::shared_ptr<SoundData> Load(const std::string& path, Mode mode, int outputRate);

        bool IsStream() const { return m_stream != nullptr; }
        bool Loops() const { return (m_mode & ModeLoopNormal) != 0; }
        float GetDefaultFrequency() const { return m_defaultFrequency; }

        // Whole sounds: decodes the file once, whichever thread asks first (the
        // others wait for it). False, after one line on stdout the first time,
        // when the file turned out damaged: the sound then has no frames.
        // Streams are always ready.
        bool Decode();
        // Whole sounds, once Decode has returned: interleaved stereo, full
        // scale at 32768 (see SampleScale).
        const std::vector<std::int16_t>& GetSamples() const { return m_samples; }
        // Streamed sounds (the mixer's lock guards it).
        StreamDecoder& GetStream() { return *m_stream; }

    private:
        SoundData() = default;
        bool DecodeWhole();

        Mode m_mode = ModeDefault;
        float m_defaultFrequency = 0.0f;
        std::string m_path;  // as given; whole sounds, until decoded
        int m_outputRate = 0;
        std::mutex m_decoding;
        bool m_decoded = false;
        bool m_usable = true;
        std::vector<std::int16_t> m_samples;
        std::unique_ptr<StreamDecoder> m_stream;
    };

    // A whole sound's integer sample times this is its float sample; the
    // scale libsndfile reads 16-bit files with, so they come back unchanged.
    inline constexpr float SampleScale = 1.0f / 32768.0f;

    // Appends `frames` frames of `channels` interleaved samples as stereo:
    // mono is copied to both sides, further channels beyond the first two are
    // dropped.
    void AppendAsStereo(const float* samples, std::size_t frames, int channels, std::vector<float>& out);
}
