#pragma once

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/math/random_number_generator.h"

namespace engine {

enum class Waveform { SQUARE, SAW, SINE, TRIANGLE, NOISE };

// "square" (also "pulse"), "saw", "sine", "triangle" or "noise".
inline std::optional<Waveform> waveform_from_name(std::string_view name) {
    if (name == "square" || name == "pulse") return Waveform::SQUARE;
    if (name == "saw") return Waveform::SAW;
    if (name == "sine") return Waveform::SINE;
    if (name == "triangle") return Waveform::TRIANGLE;
    if (name == "noise") return Waveform::NOISE;
    return std::nullopt;
}

// One band-unlimited oscillator as the retro sound chips had them. `phase` runs 0..1 per
// period; noise holds a new random value for each sixteenth of a period, so its pitch still
// colours it.
class Oscillator {
public:
    explicit Oscillator(Waveform wave = Waveform::SQUARE, uint64_t seed = 1)
        : wave_(wave), rng_(seed) {}

    // Advances by `frequency / sample_rate` of a period and returns the value, -1..1. `duty`
    // is the high fraction of a square wave (0..1).
    float next(double phase_step, double duty) {
        phase_ += phase_step;
        if (phase_ >= 1.0) phase_ -= std::floor(phase_);
        switch (wave_) {
            case Waveform::SQUARE: return phase_ < duty ? 1.0f : -1.0f;
            case Waveform::SAW: return float(2.0 * phase_ - 1.0);
            case Waveform::SINE: return float(std::sin(phase_ * 6.283185307179586));
            case Waveform::TRIANGLE:
                return float(phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_);
            case Waveform::NOISE: {
                const int step = int(phase_ * 16.0);
                if (step != noise_step_) {
                    noise_step_ = step;
                    noise_value_ = float(rng_.randf() * 2.0 - 1.0);
                }
                return noise_value_;
            }
        }
        return 0.0f;
    }
    void reset_phase() { phase_ = 0.0; }

private:
    Waveform wave_;
    RandomNumberGenerator rng_;
    double phase_ = 0.0;
    int noise_step_ = -1;
    float noise_value_ = 0.0f;
};

}  // namespace engine
