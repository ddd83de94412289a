#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_server.h"

namespace {

using engine::AudioLibrary;
using engine::AudioServer;
using engine::AudioStream;

// A looping copy, so that every voice sounds for the whole measured second.
std::shared_ptr<const AudioStream> looping(const std::shared_ptr<const AudioStream>& s) {
    return std::make_shared<AudioStream>(s->sample_rate(), s->channels(), s->samples(), true);
}

// One second of audio (48 kHz stereo) mixed in device-sized blocks of 512 frames: 20 effect
// voices on "SFX" plus the title music on "Music". With range(0) = 1 half of the effects play
// at a changed pitch (the resampling path); with 0 all play at their own rate.
void BM_MixOneSecond20VoicesAndMusic(benchmark::State& state) {
    AudioServer& server = AudioServer::get();
    server.reset();
    server.set_output_active(true);
    server.set_bus_volume_db(AudioServer::SFX, -6.0f);
    const std::vector<std::string> effects = {"jump", "laser", "explosion", "coin", "hurt"};
    std::vector<std::shared_ptr<engine::AudioVoiceControl>> voices;
    for (int i = 0; i < 20; ++i) {
        auto stream = looping(AudioLibrary::get().load("assets/audio/sfx/" + effects[size_t(i) % effects.size()]));
        const float pitch = state.range(0) && i % 2 ? 0.8f + 0.03f * float(i) : 1.0f;
        voices.push_back(server.play(stream, AudioServer::SFX, 0.3f, pitch, 0.0));
    }
    voices.push_back(server.play(AudioLibrary::get().load("assets/audio/music/title_main"),
                                 AudioServer::MUSIC, 0.8f, 1.0f, 0.0));
    constexpr size_t BLOCK = 512;
    std::vector<float> out(BLOCK * 2);
    const size_t frames = size_t(server.mix_rate());
    for (auto _ : state) {
        for (size_t done = 0; done < frames; done += BLOCK) {
            server.mix(out.data(), std::min(BLOCK, frames - done));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = double(server.voice_count());
    server.set_output_active(false);
    server.reset();
    AudioLibrary::get().clear();
}
BENCHMARK(BM_MixOneSecond20VoicesAndMusic)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
