#pragma once

namespace engine {

// Registers the audio module's exported properties with ClassDB: AudioStreamPlayer's "bus",
// "volume_db", "pitch_scale" and "autoplay". Called by register_engine_classes().
void register_audio_classes();

}  // namespace engine
