#pragma once

#include <cstdint>

namespace engine {

// The SDL audio output: opens the default device for stereo float and lets SDL's audio
// thread pull AudioServer::mix(). Without a usable device it warns and the game runs silent.
class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the device at `sample_rate` (44100 or 48000; SDL converts if the hardware differs)
    // with `buffer_frames` frames per pull, sets the mixer's rate and starts pulling. False
    // (with a warning) when no device can be opened.
    bool open(int sample_rate = 48000, int buffer_frames = 1024);
    // Stops pulling and closes the device; the mixer's output becomes inactive.
    void close();
    bool is_open() const { return device_ != 0; }
    // How many times the device thread pulled audio since open (diagnostics, tests).
    uint64_t pulls() const;

private:
    uint32_t device_ = 0;
    bool subsystem_started_ = false;
};

}  // namespace engine
