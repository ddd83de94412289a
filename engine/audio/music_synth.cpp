#include "engine/audio/music_synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Level of a note's envelope `t` seconds after it started; `hold` seconds in, the release
// begins from whatever level was reached.
double envelope_at(const MusicScore::Channel& ch, double t, double hold) {
    auto held_level = [&ch](double at) {
        if (at < ch.attack) return at / ch.attack;
        at -= ch.attack;
        if (at < ch.decay) return 1.0 - (1.0 - ch.sustain) * (at / ch.decay);
        return double(ch.sustain);
    };
    if (t < hold) return held_level(t);
    if (ch.release <= 0.0f) return 0.0;
    const double after = t - hold;
    return after >= ch.release ? 0.0 : held_level(hold) * (1.0 - after / ch.release);
}

// Stereo samples of one part.
std::vector<float> render_part(const MusicScore& score, const MusicScore::Part& part,
                               double rate) {
    const double beat = score.beat_sec();
    const size_t frames = size_t(std::llround(part.length * beat * rate));
    std::vector<float> out(frames * 2, 0.0f);
    for (size_t c = 0; c < score.channels.size() && c < part.notes.size(); ++c) {
        const MusicScore::Channel& ch = score.channels[c];
        const double angle = (double(ch.pan) + 1.0) * 0.25 * 3.141592653589793;
        const float left_gain = float(std::cos(angle) * std::sqrt(2.0)) * ch.volume;
        const float right_gain = float(std::sin(angle) * std::sqrt(2.0)) * ch.volume;
        Oscillator osc(ch.wave, c + 1);
        const auto& notes = part.notes[c];
        for (size_t n = 0; n < notes.size(); ++n) {
            const MusicScore::Note& note = notes[n];
            const size_t begin = size_t(std::llround(note.start * beat * rate));
            const double hold_sec = note.hold * beat;
            // A channel plays one note at a time: the next note cuts a release short.
            const double next_start = n + 1 < notes.size() ? notes[n + 1].start : part.length;
            size_t end = size_t(std::llround(
                std::min(note.start * beat + hold_sec + ch.release, next_start * beat) * rate));
            end = std::min(end, frames);
            const double step = note.frequency / rate;
            for (size_t f = begin; f < end; ++f) {
                const double t = double(f - begin) / rate;
                const float value = osc.next(step, ch.duty) *
                                    float(envelope_at(ch, t, hold_sec)) * note.volume;
                out[2 * f] += value * left_gain;
                out[2 * f + 1] += value * right_gain;
            }
        }
    }
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

}  // namespace

RenderedMusic render_music(const MusicScore& score, int sample_rate) {
    RenderedMusic music;
    const double rate = double(sample_rate);
    std::vector<float> intro;
    std::vector<float> loop;
    if (score.intro.defined) intro = render_part(score, score.intro, rate);
    if (score.loop.defined) loop = render_part(score, score.loop, rate);
    if (score.intro.defined) music.intro = std::make_shared<AudioStream>(sample_rate, 2, intro);
    if (score.loop.defined) music.loop = std::make_shared<AudioStream>(sample_rate, 2, loop, true);
    const size_t intro_frames = intro.size() / 2;
    std::vector<float> whole = std::move(intro);
    whole.insert(whole.end(), loop.begin(), loop.end());
    music.whole = std::make_shared<AudioStream>(sample_rate, 2, std::move(whole),
                                                score.loop.defined, intro_frames);
    return music;
}

}  // namespace engine
