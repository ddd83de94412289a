#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/oscillator.h"

namespace engine {

// The parameters of a synthesized sound effect, read from a small text file (`.sfx`, one
// "name = value" a line; see docs/AUDIO.md). Times in seconds, frequencies in Hz.
struct SfxDefinition {
    Waveform wave = Waveform::SQUARE;
    // Output level, 0..1.
    float volume = 0.5f;
    // Envelope: rise, hold and fall times; `punch` makes the hold start louder (0..1) and
    // sink back to full level over the hold.
    float attack = 0.0f;
    float sustain = 0.1f;
    float punch = 0.0f;
    float decay = 0.2f;
    // Start frequency; a falling slide that reaches `frequency_min` ends the sound.
    float frequency = 440.0f;
    float frequency_min = 0.0f;
    // Frequency slide in octaves per second, and its change in octaves per second squared.
    float slide = 0.0f;
    float slide_accel = 0.0f;
    // Vibrato: depth as a fraction of the frequency, rate in Hz.
    float vibrato_depth = 0.0f;
    float vibrato_rate = 0.0f;
    // A jump of the frequency by `arpeggio` semitones, `arpeggio_delay` seconds in.
    float arpeggio = 0.0f;
    float arpeggio_delay = 0.0f;
    // Square wave duty (0..1) and its change per second.
    float duty = 0.5f;
    float duty_sweep = 0.0f;
    // Restarts the frequency slide, arpeggio and duty this often (0: never).
    float repeat = 0.0f;
    // Low-pass cutoff (0: off), its sweep in octaves per second, and resonance (0..1).
    float lowpass = 0.0f;
    float lowpass_sweep = 0.0f;
    float resonance = 0.0f;
    // High-pass cutoff (0: off) and its sweep in octaves per second.
    float highpass = 0.0f;
    float highpass_sweep = 0.0f;
    // Noise seed: the same seed gives the same noise.
    uint64_t seed = 1;
    // Whether a player loops the sound.
    bool loop = false;

    // Reads the text form; unknown names and bad values are skipped with a warning naming
    // `origin`. Values out of range are clamped.
    static SfxDefinition parse(std::string_view text, std::string_view origin);
    // Total length before any early end of a slide, seconds.
    double length_sec() const { return double(attack) + double(sustain) + double(decay); }
};

}  // namespace engine
