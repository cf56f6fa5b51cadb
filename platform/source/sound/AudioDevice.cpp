#include "AudioDevice.h"

#include "Mixer.h"

#include <iostream>

namespace platform::sound
{
    std::unique_ptr<AudioDevice> AudioDevice::Open(Mixer& mixer, int rate)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            std::cout << "Sound: no audio device (" << SDL_GetError() << "), playing silently" << std::endl;
            return nullptr;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = rate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = &AudioDevice::Pull;
        wanted.userdata = &mixer;
        // No changes allowed: SDL converts to whatever the hardware takes, so
        // the mixer always works in one format.
        SDL_AudioSpec obtained{};
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (id == 0)
        {
            std::cout << "Sound: no audio device (" << SDL_GetError() << "), playing silently" << std::endl;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        SDL_PauseAudioDevice(id, 0);
        return std::unique_ptr<AudioDevice>(new AudioDevice(id));
    }

    AudioDevice::~AudioDevice()
    {
        // Waits for a running callback, so the mixer is no longer used after this.
        SDL_CloseAudioDevice(m_id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void SDLCALL AudioDevice::Pull(void* mixer, Uint8* stream, int bytes)
    {
        const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
        static_cast<Mixer*>(mixer)->Render(reinterpret_cast<float*>(stream), frames);
    }
}
