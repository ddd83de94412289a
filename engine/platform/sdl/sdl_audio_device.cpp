/*
 * Connects SDL's audio output to AudioServer. open() starts the audio subsystem, settles the
 * sample rate with the mixer and opens the device, after which SDL's own thread calls pull_audio()
 * until close(). That callback runs alongside the game thread, so the pull counter is atomic.
 */
#include "engine/platform/sdl/sdl_audio_device.h"

#include <atomic>

#include <SDL.h>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"

namespace engine {

namespace {

std::atomic<uint64_t> g_pulls{0};

void pull_audio(void*, Uint8* stream, int length) {
    // SDL gives the length in bytes, and a stereo float frame takes 8, so 8192 bytes ask for 1024
    // frames.
    AudioServer::get().mix(reinterpret_cast<float*>(stream),
                           size_t(length) / (2 * sizeof(float)));
    g_pulls.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open(int sample_rate, int buffer_frames) {
    if (is_open()) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warning("audio: no audio driver ({}); the game runs without sound", SDL_GetError());
        return false;
    }
    subsystem_started_ = true;
    AudioServer& server = AudioServer::get();
    // If the mixer refuses the rate, the device is opened at the mixer's current rate, so that
    // pitch and speed stay right.
    if (!server.set_mix_rate(sample_rate)) sample_rate = server.mix_rate();
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(buffer_frames > 0 && buffer_frames <= 8192 ? buffer_frames : 1024);
    want.callback = pull_audio;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware needs.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        warning("audio: no output device ({}); the game runs without sound", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_started_ = false;
        return false;
    }
    device_ = device;
    g_pulls = 0;
    server.set_output_active(true);
    // SDL opens devices paused, so the counter and the active flag are set before the first pull.
    SDL_PauseAudioDevice(device, 0);
    info("audio: {} Hz stereo on '{}'", sample_rate, SDL_GetCurrentAudioDriver());
    return true;
}

void SdlAudioDevice::close() {
    if (device_ != 0) {
        // Returns once the device thread has left the mixer.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        AudioServer::get().set_output_active(false);
    }
    if (subsystem_started_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_started_ = false;
    }
}

uint64_t SdlAudioDevice::pulls() const { return g_pulls.load(); }

}  // namespace engine
