#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/audio/sfx_definition.h"

namespace engine {

// Renders a sound effect to a mono stream at `sample_rate`. Deterministic: the same
// definition and rate give the same samples.
std::shared_ptr<AudioStream> render_sfx(const SfxDefinition& def, int sample_rate);
// The same effect's mono samples alone.
std::vector<float> render_sfx_samples(const SfxDefinition& def, int sample_rate);
// How many frames render_sfx_samples gives, found without synthesizing: the definition's length,
// or less where a falling slide reaches frequency_min.
size_t sfx_frame_count(const SfxDefinition& def, int sample_rate);

}  // namespace engine
