#pragma once

#include <cstddef>

namespace engine {

// Synthesizes a stream's frames in order, one block after the next, so that a long piece is
// rendered only as far as playback has reached (see AudioStream's streamed form).
class AudioBlockRenderer {
public:
    virtual ~AudioBlockRenderer() = default;
    // Adds the next `frames` frames (frames * channels interleaved floats) into `out`, which
    // holds zeros. Called with consecutive blocks, never more frames than the stream has.
    virtual void render(float* out, size_t frames) = 0;
};

}  // namespace engine
