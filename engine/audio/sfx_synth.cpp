/*
 * Renders an SfxDefinition to mono samples, frame by frame: oscillator, envelope, optional
 * low-pass, optional high-pass, then volume and a clamp. The length is settled first by
 * sfx_frame_count, which replays the slide without making sound. Both loops must advance the
 * repeat clock by the same additions, or they would disagree on the frame where the slide ends the
 * sound. Envelope, vibrato and filter sweeps run on the time since the start, so a repeat does not
 * restart them.
 */
#include "engine/audio/sfx_synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr double PI = 3.141592653589793;

// A two-pole resonant low-pass (state-variable form).
class Lowpass {
public:
    float process(float in, double cutoff, double rate, double resonance) {
        // The cap at a sixth of the rate (8000 Hz at 48000) holds f to 2 * sin(pi / 6) = 1; this
        // form of filter becomes unstable when f grows too large.
        const double fc = std::clamp(cutoff, 10.0, rate / 6.0);
        const double f = 2.0 * std::sin(PI * fc / rate);
        // Resonance 0 gives a damping of 1.4 and 0.5 gives 0.7; above about 0.93 the floor of 0.1
        // takes over, so the ringing still dies away.
        const double damping = std::max(0.1, 1.4 * (1.0 - resonance));
        low_ += f * band_;
        const double high = double(in) - low_ - damping * band_;
        band_ += f * high;
        return float(low_);
    }

private:
    double low_ = 0.0;
    double band_ = 0.0;
};

// A one-pole high-pass.
class Highpass {
public:
    float process(float in, double cutoff, double rate) {
        const double fc = std::clamp(cutoff, 1.0, rate * 0.45);
        const double rc = 1.0 / (2.0 * PI * fc);
        const double a = rc / (rc + 1.0 / rate);
        out_ = a * (out_ + double(in) - previous_in_);
        previous_in_ = double(in);
        return float(out_);
    }

private:
    double out_ = 0.0;
    double previous_in_ = 0.0;
};

// The strict comparisons skip a stage of length 0, so none of the divisions has a zero divisor.
// With a punch of 0.5 the hold starts at 1.5 and sinks to 1.
double envelope_at(const SfxDefinition& def, double t) {
    if (t < def.attack) return t / def.attack;
    t -= def.attack;
    if (t < def.sustain) return 1.0 + def.punch * (1.0 - t / def.sustain);
    t -= def.sustain;
    if (t < def.decay) return 1.0 - t / def.decay;
    return 0.0;
}

// The frequency of the slide `since_repeat` seconds after the start or the last repeat.
double slide_frequency(const SfxDefinition& def, double since_repeat) {
    // The slide speed integrated over time: a slide of -1 without acceleration takes 440 Hz to 220
    // Hz after one second.
    const double octaves = def.slide * since_repeat + 0.5 * def.slide_accel * since_repeat * since_repeat;
    return def.frequency * std::exp2(octaves);
}

// The seconds since the start or the last repeat, restarted once a repeat period has passed.
double restart_repeat(const SfxDefinition& def, double since_repeat) {
    // Goes back to 0 instead of subtracting the period, so each repeat spans a whole number of
    // frames.
    if (def.repeat > 0.0f && since_repeat >= def.repeat) since_repeat = 0.0;
    return since_repeat;
}

size_t total_frames(const SfxDefinition& def, double rate) { return size_t(std::llround(def.length_sec() * rate)); }

}  // namespace

size_t sfx_frame_count(const SfxDefinition& def, int sample_rate) {
    const double rate = double(sample_rate);
    const size_t total = total_frames(def, rate);
    // Without a downward slide or acceleration the full length stands, even when the sound starts
    // below `frequency_min`.
    const bool falling = def.slide < 0.0f || def.slide_accel < 0.0f;
    if (def.frequency_min <= 0.0f || !falling) return total;
    double since_repeat = 0.0;
    for (size_t n = 0; n < total; ++n) {
        since_repeat = restart_repeat(def, since_repeat);
        if (slide_frequency(def, since_repeat) < def.frequency_min) return n;
        since_repeat += 1.0 / rate;
    }
    return total;
}

std::vector<float> render_sfx_samples(const SfxDefinition& def, int sample_rate) {
    const double rate = double(sample_rate);
    const size_t total = total_frames(def, rate);
    // Where a falling slide ends the sound, found by the same steps as the loop below takes.
    const size_t count = sfx_frame_count(def, sample_rate);
    std::vector<float> samples;
    samples.reserve(count);
    Oscillator osc(def.wave, def.seed);
    Lowpass lowpass;
    Highpass highpass;
    double since_repeat = 0.0;
    for (size_t n = 0; n < count; ++n) {
        const double t = double(n) / rate;
        since_repeat = restart_repeat(def, since_repeat);
        double frequency = slide_frequency(def, since_repeat);
        // Applied after the slide, so the jump plays no part in the `frequency_min` test; 12
        // semitones double the frequency.
        if (def.arpeggio != 0.0f && since_repeat >= def.arpeggio_delay) {
            frequency *= std::exp2(def.arpeggio / 12.0);
        }
        if (def.vibrato_depth > 0.0f) {
            frequency *= 1.0 + def.vibrato_depth * std::sin(2.0 * PI * def.vibrato_rate * t);
        }
        frequency = std::clamp(frequency, 1.0, rate * 0.5);
        // Kept away from 0 and 1, where a square wave would stop alternating.
        const double duty = std::clamp(def.duty + def.duty_sweep * since_repeat, 0.02, 0.98);
        float value = osc.next(frequency / rate, duty) * float(envelope_at(def, t));
        if (def.lowpass > 0.0f) {
            value = lowpass.process(value, def.lowpass * std::exp2(def.lowpass_sweep * t), rate,
                                    def.resonance);
        }
        if (def.highpass > 0.0f) {
            value = highpass.process(value, def.highpass * std::exp2(def.highpass_sweep * t),
                                     rate);
        }
        // Punch can lift the envelope to 2 and resonance can overshoot, so the product may pass
        // full scale before the clamp.
        samples.push_back(std::clamp(value * def.volume, -1.0f, 1.0f));
        since_repeat += 1.0 / rate;
    }
    // A sound cut short by its slide fades over its last 2 ms instead of clicking.
    if (count < total) {
        // At 48000 Hz this is 96 samples, scaled from 96/96 down to 1/96; a shorter sound fades
        // over all it has.
        const size_t fade = std::min(samples.size(), size_t(rate * 0.002));
        for (size_t i = 0; i < fade; ++i) {
            samples[samples.size() - fade + i] *= float(fade - i) / float(fade);
        }
    }
    return samples;
}

std::shared_ptr<AudioStream> render_sfx(const SfxDefinition& def, int sample_rate) {
    return std::make_shared<AudioStream>(sample_rate, 1, render_sfx_samples(def, sample_rate), def.loop);
}

}  // namespace engine
