#include "engine/render/animated_sprite_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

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
    frame_ = 0;
    frame_progress_ = 0.0;
    animation_changed.emit();
    frame_changed.emit();
}

void AnimatedSprite2D::play(const std::string& name, double custom_speed, bool from_end) {
    const std::string wanted = name.empty() ? animation_ : name;
    if (!frames_ || !frames_->has_animation(wanted)) {
        warning("AnimatedSprite2D '{}': no animation '{}'", this->name(), wanted);
        return;
    }
    const bool same = wanted == animation_;
    if (!same) set_animation(wanted);
    custom_speed_ = custom_speed;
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
    frame_changed.emit();
}

void AnimatedSprite2D::_ready() {
    if (!autoplay_.empty()) play(autoplay_);
}

void AnimatedSprite2D::_process(double delta_sec) { advance(delta_sec); }

void AnimatedSprite2D::advance(double delta_sec) {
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
