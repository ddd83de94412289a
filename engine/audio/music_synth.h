#pragma once

#include <memory>

#include "engine/audio/audio_stream.h"
#include "engine/audio/music_score.h"

namespace engine {

// A rendered piece: the intro part alone (plays once), the loop part alone (loops), and both
// in one stream that plays the intro and then loops only the loop part. A score without a
// loop part gives a `whole` that plays once and a null `loop`; without an intro, a null
// `intro`.
struct RenderedMusic {
    std::shared_ptr<AudioStream> intro;
    std::shared_ptr<AudioStream> loop;
    std::shared_ptr<AudioStream> whole;
};

// Renders a score to stereo streams at `sample_rate`. Deterministic.
RenderedMusic render_music(const MusicScore& score, int sample_rate);

}  // namespace engine
