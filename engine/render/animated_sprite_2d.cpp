#include "engine/render/animated_sprite_2d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"

namespace engine {

namespace {

// The time a forward frame still needs, as advance() works it out.
double time_to_frame_end(double progress, double duration, double speed) { return (1.0 - progress) * duration / speed; }

// The lowest progress from which a forward frame of `duration` at `speed` ends within a step of
// `delta`, worked out with the same operations as advance(): the time still needed only falls
// as the progress grows (each rounding is monotonic), so the step ends the frame exactly when the
// progress is at least this. Found by halving the range of non-negative doubles, which are
// ordered as their bit patterns.
double frame_end_threshold(double duration, double speed, double delta) {
    uint64_t below = 0;                              // progress 0: the step does not end the frame
    uint64_t at_or_above = std::bit_cast<uint64_t>(1.0);  // progress 1: it does
    if (time_to_frame_end(0.0, duration, speed) <= delta) return 0.0;
    while (at_or_above - below > 1) {
        const uint64_t mid = below + (at_or_above - below) / 2;
        if (time_to_frame_end(std::bit_cast<double>(mid), duration, speed) <= delta) {
            at_or_above = mid;
        } else {
            below = mid;
        }
    }
    return std::bit_cast<double>(at_or_above);
}

}  // namespace

const AnimatedSprite2D::ForwardStep& AnimatedSprite2D::forward_step(double duration, double speed, double delta) {
    // Sprites of one kind share their frame durations, speeds and the step length, so the
    // searched thresholds are kept for all sprites; a few places, the oldest replaced.
    thread_local std::array<ForwardStep, 8> known{};
    thread_local size_t next_place = 0;
    for (const ForwardStep& step : known) {
        if (step.duration == duration && step.speed == speed && step.delta == delta) return step;
    }
    ForwardStep& step = known[next_place];
    next_place = (next_place + 1) % known.size();
    step = {duration, speed, delta, frame_end_threshold(duration, speed, delta), delta * speed / duration};
    return step;
}

AnimatedSprite2D::AnimatedSprite2D(std::string name) : SpriteBase(std::move(name)) {}

const SpriteAnimation* AnimatedSprite2D::current() const {
    if (!frames_) return nullptr;
    if (current_of_ != frames_.get() || current_count_ != frames_->animation_count()) {
        current_ = frames_->get_animation(animation_);
        current_of_ = frames_.get();
        current_count_ = frames_->animation_count();
    }
    return current_;
}

int AnimatedSprite2D::frame_count() const {
    const SpriteAnimation* a = current();
    return a ? static_cast<int>(a->frames.size()) : 0;
}

void AnimatedSprite2D::set_sprite_frames(std::shared_ptr<const SpriteFrames> frames) {
    frames_ = std::move(frames);
    step_known_ = false;
    current_of_ = nullptr;
    if (frames_ && !frames_->has_animation(animation_)) {
        const SpriteAnimation* first = frames_->first_animation();
        if (first) {
            animation_ = first->name;
            animation_changed.emit();
        }
    }
    set_frame_and_progress(std::min(frame_, std::max(0, frame_count() - 1)), frame_progress_);
}

void AnimatedSprite2D::set_animation(const std::string& name) {
    if (name == animation_) return;
    animation_ = name;
    current_of_ = nullptr;
    step_known_ = false;
    frame_ = 0;
    frame_progress_ = 0.0;
    animation_changed.emit();
    frame_changed.emit();
}

void AnimatedSprite2D::play(const std::string& name, double custom_speed, bool from_end) {
    const std::string wanted = name.empty() ? animation_ : name;
    if (!frames_ || !frames_->has_animation(wanted)) {
        // Names come from data files (a dialog's character names its portrait's animation).
        warning("AnimatedSprite2D '{}': no animation '{}'", escape_control(this->name()), escape_control(wanted));
        return;
    }
    const bool same = wanted == animation_;
    if (!same) set_animation(wanted);
    custom_speed_ = custom_speed;
    step_known_ = false;
    const bool backwards = speed_scale_ * custom_speed < 0;
    if (!same || !playing_) {
        if (from_end) {
            set_frame_and_progress(frame_count() - 1, 1.0);
        } else if (!same || (!backwards && frame_ == frame_count() - 1 && frame_progress_ >= 1.0) ||
                   (backwards && frame_ == 0 && frame_progress_ <= 0.0)) {
            // A finished animation played again starts over.
            set_frame_and_progress(backwards ? frame_count() - 1 : 0, backwards ? 1.0 : 0.0);
        }
    }
    playing_ = true;
}

void AnimatedSprite2D::pause() { playing_ = false; }

void AnimatedSprite2D::stop() {
    playing_ = false;
    set_frame_and_progress(0, 0.0);
}

void AnimatedSprite2D::set_frame_and_progress(int frame, double progress) {
    const int clamped = std::clamp(frame, 0, std::max(0, frame_count() - 1));
    frame_progress_ = std::clamp(progress, 0.0, 1.0);
    if (clamped == frame_) return;
    frame_ = clamped;
    step_known_ = false;
    frame_changed.emit();
}

void AnimatedSprite2D::_ready() {
    if (!autoplay_.empty()) play(autoplay_);
}

void AnimatedSprite2D::_process(double delta_sec) { advance(delta_sec); }

bool AnimatedSprite2D::look_up_forward_step(double delta_sec) {
    const SpriteAnimation* anim = current();
    if (!anim || static_cast<size_t>(frame_) >= anim->frames.size() || !(delta_sec > 0)) return false;
    const double speed = anim->fps * speed_scale_ * custom_speed_;
    const double duration = anim->frames[static_cast<size_t>(frame_)].duration;
    if (!(speed > 0) || !(duration > 0)) return false;
    // The next frame of an animation mostly lasts as long as the last one.
    if (kept_step_.duration != duration || kept_step_.speed != speed || kept_step_.delta != delta_sec) {
        kept_step_ = forward_step(duration, speed, delta_sec);
    }
    kept_step_sheet_changes_ = frames_->animation_changes();
    step_known_ = true;
    return true;
}

void AnimatedSprite2D::advance(double delta_sec) {
    if (!playing_) return;
    // Most steps of a forward animation stay inside the frame. The loop below ends the frame
    // exactly when the time it still needs, (1 - progress) x duration / speed, is at most the
    // step; that time only falls as the progress grows, so this happens exactly from the kept
    // threshold on. Below it, the loop's only work is the sum made here.
    const bool known = step_known_ && kept_step_.delta == delta_sec &&
                       frames_->animation_changes() == kept_step_sheet_changes_;
    if ((known || look_up_forward_step(delta_sec)) && frame_progress_ < kept_step_.threshold) {
        frame_progress_ = frame_progress_ + kept_step_.increment;
        return;
    }
    // The frame may change below.
    step_known_ = false;
    advance_across_frames(delta_sec);
}

void AnimatedSprite2D::advance_across_frames(double delta_sec) {
    double remaining = delta_sec;
    // Bounded so that a zero-length frame can never spin forever.
    for (int guard = 0; playing_ && remaining > 0 && guard < 10000; ++guard) {
        const SpriteAnimation* anim = current();
        if (!anim || anim->frames.empty()) return;
        const double speed = anim->fps * speed_scale_ * custom_speed_;
        if (speed == 0) return;
        const double abs_speed = std::abs(speed);
        const int last = static_cast<int>(anim->frames.size()) - 1;
        if (speed > 0) {
            if (frame_progress_ >= 1.0) {
                if (frame_ >= last) {
                    if (anim->loop) {
                        frame_ = 0;
                        animation_looped.emit();
                    } else {
                        frame_ = last;
                        playing_ = false;
                        animation_finished.emit();
                        return;
                    }
                } else {
                    ++frame_;
                }
                frame_progress_ = 0.0;
                frame_changed.emit();
                continue;
            }
            const double duration = anim->frames[static_cast<size_t>(frame_)].duration;
            const double needed = (1.0 - frame_progress_) * duration / abs_speed;
            const double step = std::min(needed, remaining);
            frame_progress_ = step == needed ? 1.0 : frame_progress_ + step * abs_speed / duration;
            remaining -= step;
        } else {
            if (frame_progress_ <= 0.0) {
                if (frame_ <= 0) {
                    if (anim->loop) {
                        frame_ = last;
                        animation_looped.emit();
                    } else {
                        frame_ = 0;
                        playing_ = false;
                        animation_finished.emit();
                        return;
                    }
                } else {
                    --frame_;
                }
                frame_progress_ = 1.0;
                frame_changed.emit();
                continue;
            }
            const double duration = anim->frames[static_cast<size_t>(frame_)].duration;
            const double needed = frame_progress_ * duration / abs_speed;
            const double step = std::min(needed, remaining);
            frame_progress_ = step == needed ? 0.0 : frame_progress_ - step * abs_speed / duration;
            remaining -= step;
        }
    }
}

Texture AnimatedSprite2D::current_texture() const {
    const SpriteAnimation* a = current();
    if (!a || a->frames.empty()) return {};
    return a->frames[static_cast<size_t>(std::clamp(frame_, 0, static_cast<int>(a->frames.size()) - 1))].texture;
}

}  // namespace engine
