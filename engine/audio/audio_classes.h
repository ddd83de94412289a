#pragma once

namespace engine {

// Registers the audio module's exported properties with ClassDB (call once at start-up):
// AudioStreamPlayer's "bus", "volume_db", "pitch_scale" and "autoplay".
void register_audio_classes();

}  // namespace engine
