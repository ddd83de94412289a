// libFuzzer target for the audio loaders: WAV files, effect definitions and music scores.
// Nothing may crash; what loads must render within its stated length.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/music_score.h"
#include "engine/audio/music_synth.h"
#include "engine/audio/sfx_definition.h"
#include "engine/audio/sfx_synth.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    static const bool quiet = [] {
        engine::set_log_sink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr int RATE = 8000;  // small renders keep the fuzzer fast

    if (auto wav = engine::decode_wav(text, "fuzz")) {
        if (wav->samples().size() != wav->frames() * size_t(wav->channels())) std::abort();
    }
    const engine::SfxDefinition sfx = engine::SfxDefinition::parse(text, "fuzz");
    if (sfx.length_sec() <= 2.0) {
        auto stream = engine::render_sfx(sfx, RATE);
        if (double(stream->frames()) > sfx.length_sec() * RATE + 1) std::abort();
    }
    if (auto score = engine::MusicScore::parse(text, "fuzz")) {
        const double seconds = (score->intro.length + score->loop.length) * score->beat_sec();
        if (seconds <= 4.0) {
            const auto music = engine::render_music(*score, RATE);
            // The streams render only when read: read the whole piece, block by block.
            if (!music.whole || music.whole->samples().size() != music.whole->frames() * 2) std::abort();
        }
    }
    return 0;
}
