#pragma once

#include <SDL.h>

#include <memory>

namespace platform::sound
{
    class Mixer;

    // The opened SDL audio device, pulling stereo float frames from a mixer on
    // SDL's audio thread. The mixer must outlive it.
    class AudioDevice
    {
    public:
        // Null, after one line on stdout, when there is no usable device.
        static std::unique_ptr<AudioDevice> Open(Mixer& mixer, int rate);
        ~AudioDevice();
        AudioDevice(const AudioDevice&) = delete;
        AudioDevice& operator=(const AudioDevice&) = delete;

    private:
        explicit AudioDevice(SDL_AudioDeviceID id) : m_id(id) {}
        static void SDLCALL Pull(void* mixer, Uint8* stream, int bytes);

        SDL_AudioDeviceID m_id;
    };
}
