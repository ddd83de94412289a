#pragma once

#include <memory>

#include "engine/audio/audio_stream.h"
#include "engine/audio/music_score.h"

namespace engine {

// Which part of a score a stream plays: the intro alone (once), the loop part alone (looping),
// or both in one stream that plays the intro and then loops only the loop part.
enum class MusicPart { WHOLE, INTRO, LOOP };

// A stereo stream of one part of a score at `sample_rate`, streamed: rendered block by block
// as the mixer reaches it, never before (see AudioStream). Null when the score has no such
// part. A WHOLE stream of a score without a loop part plays once. Deterministic: every block
// is what rendering the part in one go would give.
std::shared_ptr<AudioStream> music_stream(std::shared_ptr<const MusicScore> score, MusicPart part,
                                          int sample_rate);

// The renderer behind music_stream: it adds the part's stereo frames block by block, in any
// block sizes. Null when the score has no such part.
std::unique_ptr<AudioBlockRenderer> music_renderer(std::shared_ptr<const MusicScore> score, MusicPart part,
                                                   int sample_rate);

// The three streams of a piece (intro and loop null where the score lacks them).
struct RenderedMusic {
    std::shared_ptr<AudioStream> intro;
    std::shared_ptr<AudioStream> loop;
    std::shared_ptr<AudioStream> whole;
};

// The three part streams of a score, each streamed on its own.
RenderedMusic render_music(const MusicScore& score, int sample_rate);

}  // namespace engine
