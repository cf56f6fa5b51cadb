/*
 * Opens and checks sound files with libsndfile and turns their frames into stereo. A streamed
 * sound gets a StreamDecoder that refills a window of float frames at the file's rate while it
 * plays. A whole sound is only checked at Load; the first Decode reopens it, resamples it to the
 * output rate with SDL and keeps 16-bit samples. OpenFile makes every open take its turn, and
 * CheckFile and CanReadBothEnds refuse empty, cut or damaged files before any SoundData is handed
 * out. AppendAsStereo folds each file's channel layout into two channels on both paths.
 */
#include "SoundData.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string_view>

namespace platform::sound
{
    namespace
    {
        // Frames asked of each sf_readf_float call; for a 6-channel file one block buffer holds
        // 4096 * 6 = 24576 floats.
        constexpr sf_count_t BlockFrames = 4096;

        // Whole sounds go through SDL_AudioCVT, whose buffer length is an int;
        // leave room for its growth factor.
        constexpr std::size_t MaxWholeBytes = INT_MAX / 8;

        // The path is taken by value and changed in place, so "sfx\\hit.wav" is opened as
        // "sfx/hit.wav".
        std::string NativePath(std::string path)
        {
            std::replace(path.begin(), path.end(), '\\', '/');
            return path;
        }

        // libsndfile opens a WAV whose data was cut short and reports only the
        // frames present; its log then says what the header declared instead.
        bool IsDataCutShort(SNDFILE* file)
        {
            // The log is read into a fixed 4096-byte buffer, so only that much of it is searched;
            // the unused tail stays as null characters.
            std::string log(4096, '\0');
            sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
            // Each "data :" line is checked up to its newline; when no newline follows, find gives
            // npos and substr takes the rest of the log.
            for (std::size_t at = log.find("data :"); at != std::string::npos; at = log.find("data :", at + 1))
            {
                const std::size_t end = log.find('\n', at);
                if (log.substr(at, end - at).find("(should be") != std::string::npos)
                    return true;
            }
            return false;
        }

        // Returns the reason a file is unusable, or nullptr when it passes; the header checks run
        // first, so the log is only searched for files that have channels, a rate and frames.
        const char* CheckFile(SNDFILE* file, const SF_INFO& info)
        {
            if (info.channels <= 0 || info.samplerate <= 0)
                return "no channels or no sample rate";
            if (info.frames <= 0 || info.frames == SF_COUNT_MAX)
                return "no frames (empty or truncated)";
            if (IsDataCutShort(file))
                return "the file is truncated";
            return nullptr;
        }

        // libsndfile keeps the last open's error and log in globals: opens (and
        // reading their error) take turns, since effects are decoded on a
        // thread of their own.
        SNDFILE* OpenFile(const std::string& nativePath, SF_INFO& info, std::string* error)
        {
            static std::mutex opening;
            std::lock_guard lock(opening);
            SNDFILE* file = sf_open(nativePath.c_str(), SFM_READ, &info);
            if (!file && error)
                *error = sf_strerror(nullptr);
            return file;
        }

        // The first and the last frame can be read, and the file is back at its
        // start: what a cut or damaged file most often fails.
        bool CanReadBothEnds(SNDFILE* file, const SF_INFO& info)
        {
            std::vector<float> frame(static_cast<std::size_t>(info.channels));
            // The seek to info.frames - 1 depends on CheckFile having already refused zero frames,
            // so its target is never negative.
            return sf_readf_float(file, frame.data(), 1) == 1
                && sf_seek(file, info.frames - 1, SEEK_SET) >= 0
                && sf_readf_float(file, frame.data(), 1) == 1
                && sf_seek(file, 0, SEEK_SET) == 0;
        }

        // Resamples stereo float frames with SDL_AudioCVT, which (unlike
        // SDL_AudioStream) keeps the last frames of the buffer.
        bool ConvertRate(std::vector<float>& samples, int from, int to)
        {
            // Equal rates leave the samples untouched, so a file already at the output rate never
            // reaches SDL.
            if (from == to)
                return true;
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 2, from, AUDIO_F32SYS, 2, to) < 0)
                return false;
            const std::size_t bytes = samples.size() * sizeof(float);
            // SDL needs a buffer len_mult times the input, and cvt.len is an int: 1,000,000 stereo
            // frames are 8,000,000 bytes, and with len_mult 2 the buffer is 16,000,000 bytes, well
            // under INT_MAX.
            if (cvt.len_mult <= 0 || bytes * static_cast<std::size_t>(cvt.len_mult) > INT_MAX)
                return false;
            std::vector<Uint8> buffer(bytes * static_cast<std::size_t>(cvt.len_mult));
            std::memcpy(buffer.data(), samples.data(), bytes);
            cvt.buf = buffer.data();
            cvt.len = static_cast<int>(bytes);
            if (SDL_ConvertAudio(&cvt) < 0)
                return false;
            // len_cvt is the converted length in bytes: halving the rate turns 8,000,000 bytes
            // into about 4,000,000, so the vector shrinks to about 1,000,000 floats.
            samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
            std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
            return true;
        }

        // Resampling (or a float file) can go past full scale; those samples
        // are held at the ends of the 16-bit range, and a NaN of a damaged
        // float file becomes silence.
        std::vector<std::int16_t> ToSixteenBit(const std::vector<float>& samples)
        {
            std::vector<std::int16_t> out(samples.size());
            for (std::size_t i = 0; i < samples.size(); ++i)
            {
                // Dividing by SampleScale multiplies by 32768: 0.5 becomes 16384, 1.0 becomes
                // 32768 and is held at 32767, and -1.0 becomes -32768 and stays.
                const float scaled = std::nearbyint(samples[i] / SampleScale);
                out[i] = std::isnan(scaled) ? std::int16_t{0}
                                            : static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
            }
            return out;
        }
    }

    // Only the first two samples of each frame are read, and the stride skips the rest: a
    // 6-channel frame advances 6 floats and keeps samples 0 and 1.
    void AppendAsStereo(const float* samples, std::size_t frames, int channels, std::vector<float>& out)
    {
        const std::size_t stride = static_cast<std::size_t>(channels);
        out.reserve(out.size() + frames * 2);
        for (std::size_t i = 0; i < frames; ++i)
        {
            const float* frame = samples + i * stride;
            out.push_back(frame[0]);
            out.push_back(channels > 1 ? frame[1] : frame[0]);
        }
    }

    // The checks run in order (open, header, both ends); each failure leaves its reason in
    // `error`, and the unique_ptr closes the file before returning.
    std::unique_ptr<StreamDecoder> StreamDecoder::Open(const std::string& path, bool loop, std::string& error)
    {
        SF_INFO info{};
        std::unique_ptr<SNDFILE, FileCloser> file(OpenFile(path, info, &error));
        if (!file)
            return nullptr;
        if (const char* problem = CheckFile(file.get(), info))
        {
            error = problem;
            return nullptr;
        }
        // A stream is decoded while it plays, when nobody can report a fault:
        // make sure now that both ends of the file can be read.
        if (!CanReadBothEnds(file.get(), info))
        {
            error = "the file is truncated or damaged";
            return nullptr;
        }
        // The constructor is private, so make_unique cannot reach it; release hands the still-open
        // file to the decoder.
        return std::unique_ptr<StreamDecoder>(new StreamDecoder(file.release(), info, loop));
    }

    StreamDecoder::StreamDecoder(SNDFILE* file, const SF_INFO& info, bool loop)
        : m_file(file)
        , m_channels(info.channels)
        , m_rate(info.samplerate)
        , m_loop(loop)
        , m_block(static_cast<std::size_t>(BlockFrames) * static_cast<std::size_t>(info.channels))
    {
    }

    // Clearing m_ended lets a stream that had stopped at its end be filled again from its first
    // frame.
    void StreamDecoder::Rewind()
    {
        sf_seek(m_file.get(), 0, SEEK_SET);
        m_window.clear();
        m_ended = false;
    }

    // Whole blocks are read until the window holds at least `frames` frames, so asking for 100
    // frames from an empty window decodes a full 4096 when the file has them.
    void StreamDecoder::Fill(std::size_t frames)
    {
        bool wrappedEmpty = false;
        while (GetFrameCount() < frames && !m_ended)
        {
            const sf_count_t read = sf_readf_float(m_file.get(), m_block.data(), BlockFrames);
            if (read > 0)
            {
                AppendAsStereo(m_block.data(), static_cast<std::size_t>(read), m_channels, m_window);
                wrappedEmpty = false;
            }
            // A full block means more may follow; a short or empty read means the end of the file
            // was reached.
            if (read == BlockFrames)
                continue;
            // End of the file (or a read error, which is treated the same way).
            // A file that gives nothing even right after a rewind has ended for good.
            if (!m_loop || wrappedEmpty || sf_seek(m_file.get(), 0, SEEK_SET) != 0)
                m_ended = true;
            else if (read <= 0)
                wrappedEmpty = true;
        }
    }

    void StreamDecoder::Discard(std::size_t frames)
    {
        // Clamped to the window, so discarding more frames than it holds empties it instead of
        // erasing past its end; each frame is two floats.
        const std::size_t samples = std::min(frames * 2, m_window.size());
        m_window.erase(m_window.begin(), m_window.begin() + static_cast<std::ptrdiff_t>(samples));
    }

    // A stream is opened and checked in full here. A whole sound is checked, its file is closed
    // again, and only the path is kept for Decode to reopen.
    std::shared_ptr<SoundData> SoundData::Load(const std::string& path, Mode mode, int outputRate)
    {
        const std::string native = NativePath(path);
        const auto refuse = [&native](std::string_view why) -> std::shared_ptr<SoundData>
        {
            std::cout << "Sound: cannot load \"" << native << "\": " << why << std::endl;
            return nullptr;
        };
        // The constructor is private, hence new instead of make_shared.
        std::shared_ptr<SoundData> data(new SoundData());
        data->m_mode = mode;

        if ((mode & ModeCreateStream) != 0)
        {
            std::string error;
            data->m_stream = StreamDecoder::Open(native, data->Loops(), error);
            if (!data->m_stream)
                return refuse(error);
            // A stream plays at the file's own rate, while a whole sound is resampled to the
            // output rate when decoded, so their default frequencies differ.
            data->m_defaultFrequency = static_cast<float>(data->m_stream->GetRate());
            return data;
        }

        SF_INFO info{};
        std::string openError;
        std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(OpenFile(native, info, &openError), &sf_close);
        if (!file)
            return refuse(openError);
        if (const char* problem = CheckFile(file.get(), info))
            return refuse(problem);
        // A whole sound's stereo float buffer must fit in MaxWholeBytes. Each frame takes 2 * 4 =
        // 8 bytes, so the limit is INT_MAX / 8 / 8, about 33.5 million frames.
        if (static_cast<std::size_t>(info.frames) > MaxWholeBytes / (2 * sizeof(float)))
            return refuse("too long to load whole");
        if (!CanReadBothEnds(file.get(), info))
            return refuse("the file is truncated or damaged");
        // m_path keeps the path as given; DecodeWhole converts it again when it reopens the file.
        data->m_path = path;
        data->m_outputRate = outputRate;
        data->m_defaultFrequency = static_cast<float>(outputRate);
        return data;
    }

    // Concurrent callers wait on m_decoding; once m_decoded is set, later calls return the stored
    // m_usable without touching the file.
    bool SoundData::Decode()
    {
        if (IsStream())
            return true;
        std::lock_guard lock(m_decoding);
        if (!m_decoded)
        {
            m_usable = DecodeWhole();
            if (!m_usable)
                m_samples.clear();
            m_decoded = true;
            // The path is cleared only after DecodeWhole has returned, since its failure message
            // prints it; after that it is never needed, so its memory is given back whether
            // decoding succeeded or not.
            m_path.clear();
            m_path.shrink_to_fit();
        }
        return m_usable;
    }

    // Reopens the file Load checked and reads all of it. The file may have changed in between, so
    // its header is checked again, and the frames read must reach the header's count.
    bool SoundData::DecodeWhole()
    {
        const auto refuse = [this](std::string_view why)
        {
            std::cout << "Sound: cannot load \"" << NativePath(m_path) << "\": " << why << std::endl;
            return false;
        };
        SF_INFO info{};
        std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(OpenFile(NativePath(m_path), info, nullptr), &sf_close);
        if (!file || info.channels <= 0 || info.frames <= 0)
            return refuse("the file changed since it was opened");
        std::vector<float> block(static_cast<std::size_t>(BlockFrames) * static_cast<std::size_t>(info.channels));
        std::vector<float> samples;
        samples.reserve(static_cast<std::size_t>(info.frames) * 2);
        sf_count_t total = 0;
        while (total < info.frames)
        {
            const sf_count_t read = sf_readf_float(file.get(), block.data(), BlockFrames);
            // A zero or negative read stops the loop early; the total check below then turns it
            // into a refusal.
            if (read <= 0)
                break;
            AppendAsStereo(block.data(), static_cast<std::size_t>(read), info.channels, samples);
            total += read;
        }
        if (total < info.frames || sf_error(file.get()) != SF_ERR_NO_ERROR)
            return refuse("the file is truncated or damaged");
        if (!ConvertRate(samples, info.samplerate, m_outputRate))
            return refuse(std::string("cannot convert its rate: ") + SDL_GetError());
        // The float samples are freed when this returns, so only the 16-bit copy stays.
        m_samples = ToSixteenBit(samples);
        return true;
    }

    // A Sound holding no data, as one whose Load failed does, reports 0.
    float Sound::GetDefaultFrequency() const
    {
        return m_data ? m_data->GetDefaultFrequency() : 0.0f;
    }
}
