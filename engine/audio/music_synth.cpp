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

size_t part_frames(const MusicScore& score, const MusicScore::Part& part, double rate) {
    return size_t(std::llround(part.length * score.beat_sec() * rate));
}

// Renders the parts of a score one after the other, in blocks. Each part starts with fresh
// oscillators; each channel remembers its current note and oscillator between blocks, so the
// blocks join into exactly what one pass over the whole part gives.
class MusicRenderer : public AudioBlockRenderer {
public:
    MusicRenderer(std::shared_ptr<const MusicScore> score, std::vector<const MusicScore::Part*> parts,
                  double rate)
        : score_(std::move(score)), parts_(std::move(parts)), rate_(rate) {
        start_part();
    }

    void render(float* out, size_t frames) override {
        while (frames > 0 && part_ < parts_.size()) {
            const size_t count = std::min(frames, part_end_ - cursor_);
            render_block(out, cursor_, cursor_ + count);
            out += 2 * count;
            frames -= count;
            cursor_ += count;
            if (cursor_ == part_end_) {
                ++part_;
                start_part();
            }
        }
    }

private:
    struct Voice {
        Oscillator osc;
        size_t next_note = 0;
        float left_gain = 0.0f;
        float right_gain = 0.0f;
    };

    void start_part() {
        cursor_ = 0;
        voices_.clear();
        // Parts without frames have nothing to render.
        while (part_ < parts_.size() && (part_end_ = part_frames(*score_, *parts_[part_], rate_)) == 0) ++part_;
        if (part_ >= parts_.size()) return;
        for (size_t c = 0; c < score_->channels.size(); ++c) {
            const MusicScore::Channel& ch = score_->channels[c];
            const double angle = (double(ch.pan) + 1.0) * 0.25 * 3.141592653589793;
            voices_.push_back({Oscillator(ch.wave, c + 1), 0, float(std::cos(angle) * std::sqrt(2.0)) * ch.volume,
                               float(std::sin(angle) * std::sqrt(2.0)) * ch.volume});
        }
    }

    // Frames [from, to) of the current part into `out` (whose first frame is `from`).
    void render_block(float* out, size_t from, size_t to) {
        const MusicScore& score = *score_;
        const MusicScore::Part& part = *parts_[part_];
        const double beat = score.beat_sec();
        for (size_t c = 0; c < score.channels.size() && c < part.notes.size(); ++c) {
            const MusicScore::Channel& ch = score.channels[c];
            Voice& voice = voices_[c];
            const auto& notes = part.notes[c];
            for (size_t& n = voice.next_note; n < notes.size(); ++n) {
                const MusicScore::Note& note = notes[n];
                const size_t begin = size_t(std::llround(note.start * beat * rate_));
                if (begin >= to) break;
                const double hold_sec = note.hold * beat;
                // A channel plays one note at a time: the next note cuts a release short.
                const double next_start = n + 1 < notes.size() ? notes[n + 1].start : part.length;
                const size_t end = std::min(
                    size_t(std::llround(std::min(note.start * beat + hold_sec + ch.release, next_start * beat) * rate_)),
                    part_end_);
                const double step = note.frequency / rate_;
                for (size_t f = std::max(begin, from); f < std::min(end, to); ++f) {
                    const double t = double(f - begin) / rate_;
                    const float value =
                        voice.osc.next(step, ch.duty) * float(envelope_at(ch, t, hold_sec)) * note.volume;
                    out[2 * (f - from)] += value * voice.left_gain;
                    out[2 * (f - from) + 1] += value * voice.right_gain;
                }
                // A note that goes on past this block continues in the next one.
                if (end > to) break;
            }
        }
        for (size_t i = 0; i < 2 * (to - from); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    std::shared_ptr<const MusicScore> score_;
    std::vector<const MusicScore::Part*> parts_;
    double rate_;
    size_t part_ = 0;
    size_t part_end_ = 0;
    size_t cursor_ = 0;
    std::vector<Voice> voices_;
};

}  // namespace

namespace {

// The parts a stream of `part` plays, in order; empty when the score lacks that part.
std::vector<const MusicScore::Part*> parts_of(const MusicScore& score, MusicPart part) {
    std::vector<const MusicScore::Part*> parts;
    if (part != MusicPart::LOOP && score.intro.defined) parts.push_back(&score.intro);
    if (part != MusicPart::INTRO && score.loop.defined) parts.push_back(&score.loop);
    return parts;
}

}  // namespace

std::unique_ptr<AudioBlockRenderer> music_renderer(std::shared_ptr<const MusicScore> score, MusicPart part,
                                                   int sample_rate) {
    if (!score) return nullptr;
    auto parts = parts_of(*score, part);
    if (parts.empty()) return nullptr;
    return std::make_unique<MusicRenderer>(std::move(score), std::move(parts), double(sample_rate));
}

std::shared_ptr<AudioStream> music_stream(std::shared_ptr<const MusicScore> score, MusicPart part,
                                          int sample_rate) {
    if (!score) return nullptr;
    const double rate = double(sample_rate);
    const bool with_intro = part != MusicPart::LOOP && score->intro.defined;
    const bool with_loop = part != MusicPart::INTRO && score->loop.defined;
    if (part != MusicPart::WHOLE && !with_intro && !with_loop) return nullptr;
    const size_t intro_frames = with_intro ? part_frames(*score, score->intro, rate) : 0;
    const size_t frames = intro_frames + (with_loop ? part_frames(*score, score->loop, rate) : 0);
    auto renderer = music_renderer(std::move(score), part, sample_rate);
    return std::make_shared<AudioStream>(sample_rate, 2, frames, with_loop, intro_frames, std::move(renderer));
}

RenderedMusic render_music(const MusicScore& score, int sample_rate) {
    auto shared = std::make_shared<const MusicScore>(score);
    return {music_stream(shared, MusicPart::INTRO, sample_rate), music_stream(shared, MusicPart::LOOP, sample_rate),
            music_stream(shared, MusicPart::WHOLE, sample_rate)};
}

}  // namespace engine
