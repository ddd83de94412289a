/*
 * Moves a playhead through the current animation and turns each step into method calls, signals
 * and property writes. play() picks the animation and the starting point; advance(), reached from
 * the frame callbacks or called directly, fires the keys passed, stores the new position and then
 * applies the value tracks. Keys and signals run outside code that may free the player or switch
 * animations, so advance() and fire_keys() check a life token and current_ afterwards before going
 * on.
 */
#include "engine/render/animation_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/node_properties.h"

namespace engine {

AnimationPlayer::AnimationPlayer(std::string name) : Node(std::move(name)) {}

// Replacing swaps only the list entry: current_ holds its own reference, so a playing animation
// goes on with the old object.
void AnimationPlayer::add_animation(const std::string& name, std::shared_ptr<Animation> animation) {
    for (auto& [n, a] : animations_) {
        if (n == name) {
            a = std::move(animation);
            return;
        }
    }
    animations_.emplace_back(name, std::move(animation));
}

void AnimationPlayer::remove_animation(const std::string& name) {
    if (name == assigned_) stop();
    std::erase_if(animations_, [&](const auto& e) { return e.first == name; });
}

// A name stored with a null animation counts as absent.
bool AnimationPlayer::has_animation(const std::string& name) const { return get_animation(name) != nullptr; }

std::shared_ptr<Animation> AnimationPlayer::get_animation(const std::string& name) const {
    for (const auto& [n, a] : animations_) {
        if (n == name) return a;
    }
    return nullptr;
}

std::vector<std::string> AnimationPlayer::get_animation_list() const {
    std::vector<std::string> names;
    for (const auto& e : animations_) names.push_back(e.first);
    return names;
}

double AnimationPlayer::current_animation_length() const { return current_ ? current_->length() : 0.0; }

void AnimationPlayer::play(const std::string& name, double custom_speed, bool from_end) {
    // A copy, so the name passed to animation_started stays the same even if a handler changes
    // assigned_.
    const std::string wanted = name.empty() ? assigned_ : name;
    std::shared_ptr<Animation> anim = get_animation(wanted);
    if (!anim) {
        warning("AnimationPlayer '{}': no animation '{}'", escape_control(this->name()), escape_control(wanted));
        return;
    }
    // Set before the early return, so calling play() on the running animation still changes its
    // speed.
    custom_speed_ = custom_speed;
    if (playing_ && wanted == assigned_) return;
    // Resuming needs the same animation object and a playhead strictly inside it: paused at 0.4 of
    // 1.0 it goes on from 0.4 and ignores `from_end`, while one that finished at 1.0 starts over.
    const bool resume = !playing_ && wanted == assigned_ && current_ == anim && position_ > 0 &&
                        position_ < anim->length();
    assigned_ = wanted;
    current_ = anim;
    // These are track indices, meaningless for another animation.
    broken_tracks_.clear();
    if (!resume) {
        position_ = from_end ? anim->length() : 0.0;
        // fire_keys() leaves out keys at the starting time unless told otherwise. A resume doesn't
        // set this, so keys at the paused position don't fire again.
        fire_at_start_ = true;
    }
    playing_ = true;
    animation_started.emit(wanted);
}

void AnimationPlayer::queue(const std::string& name) {
    if (!playing_) {
        play(name);
        return;
    }
    queue_.push_back(name);
}

// Unlike pause(), this also empties the queue. assigned_ stays, so play() without a name can start
// the animation again.
void AnimationPlayer::stop(bool keep_state) {
    playing_ = false;
    queue_.clear();
    if (!keep_state) position_ = 0.0;
}

// Also works before anything has played, if an animation is assigned. Times outside the animation
// are clamped: 5 in a 2-second one lands on 2.
void AnimationPlayer::seek(double seconds, bool update) {
    if (!current_) {
        current_ = get_animation(assigned_);
        if (!current_) return;
    }
    position_ = std::clamp(seconds, 0.0, current_->length());
    fire_at_start_ = false;
    if (update) apply_values(*current_);
}

void AnimationPlayer::_ready() {
    if (!autoplay_.empty()) play(autoplay_);
}

void AnimationPlayer::_process(double delta_sec) {
    if (callback_mode_ == CallbackMode::PROCESS) advance(delta_sec);
}

void AnimationPlayer::_physics_process(double delta_sec) {
    if (callback_mode_ == CallbackMode::PHYSICS) advance(delta_sec);
}

// Looked up again for each use, so no node pointer is kept between frames.
Node* AnimationPlayer::target(const std::string& path) const {
    Node* root = get_node_or_null(root_node_);
    if (!root) return nullptr;
    return path.empty() || path == "." ? root : root->get_node_or_null(path);
}

// Samples at position_, so callers must store the new position first.
void AnimationPlayer::apply_values(const Animation& anim) {
    for (int i = 0; i < anim.track_count(); ++i) {
        const Animation::Track& t = anim.track(i);
        if (t.type != Animation::TrackType::VALUE || !t.enabled || t.value_keys.empty()) continue;
        // A track that failed once stays quiet until the next play(), instead of warning each frame.
        if (std::find(broken_tracks_.begin(), broken_tracks_.end(), i) != broken_tracks_.end()) continue;
        Node* node = target(t.path);
        if (!node) {
            warning("AnimationPlayer '{}': no node '{}' for a track of '{}'", name(), t.path, assigned_);
            broken_tracks_.push_back(i);
            continue;
        }
        const Variant value = anim.value_at(i, position_);
        // A setter wins over the property name; it reports no result, so it can't mark the track
        // as broken.
        if (t.setter) {
            t.setter(*node, value);
        } else if (!NodeProperties::set(*node, t.property, value)) {
            broken_tracks_.push_back(i);
        }
    }
}

void AnimationPlayer::fire_keys(const Animation& anim, double from, double to, bool inclusive_start) {
    // The range is open at `from` so that successive steps don't repeat a key: 0.2 to 0.5 fires a
    // key at 0.5, and the next step from 0.5 skips it. A step of zero length counts as forward.
    const bool forward = to >= from;
    auto passed = [&](double t) {
        if (forward) return (t > from || (inclusive_start && t == from)) && t <= to;
        return (t < from || (inclusive_start && t == from)) && t >= to;
    };
    // Keys fire in playback order across tracks: collect, then sort by time.
    struct Fire {
        double time;
        int track;
        size_t key;
    };
    std::vector<Fire> due;
    for (int i = 0; i < anim.track_count(); ++i) {
        const Animation::Track& t = anim.track(i);
        if (!t.enabled) continue;
        if (t.type == Animation::TrackType::METHOD) {
            for (size_t k = 0; k < t.method_keys.size(); ++k) {
                if (passed(t.method_keys[k].time)) due.push_back({t.method_keys[k].time, i, k});
            }
        } else if (t.type == Animation::TrackType::SIGNAL) {
            for (size_t k = 0; k < t.signal_keys.size(); ++k) {
                if (passed(t.signal_keys[k].time)) due.push_back({t.signal_keys[k].time, i, k});
            }
        }
    }
    // Stable, so keys at the same time fire in track order, in both directions.
    std::stable_sort(due.begin(), due.end(), [&](const Fire& a, const Fire& b) {
        return forward ? a.time < b.time : a.time > b.time;
    });
    const NodeLifeToken self = life_token();
    for (const Fire& f : due) {
        const Animation::Track& t = anim.track(f.track);
        if (t.type == Animation::TrackType::METHOD) {
            const Animation::MethodKey& key = t.method_keys[f.key];
            // Resolved just before the call, because an earlier key may have removed the node.
            Node* node = target(t.path);
            if (!node) {
                warning("AnimationPlayer '{}': no node '{}' for method '{}'", name(), t.path, key.name);
            } else if (key.call) {
                key.call(*node);
            }
        } else {
            const Animation::SignalKey& key = t.signal_keys[f.key];
            track_signal.emit(key.name, key.args);
        }
        // A handler may have freed the player or switched animations.
        if (!self->node || current_.get() != &anim) return;
    }
}

void AnimationPlayer::advance(double delta_sec) {
    if (!playing_ || !current_) return;
    // Keeps the animation alive while its keys fire, even if a handler removes it from the player.
    const std::shared_ptr<Animation> anim = current_;
    const double length = anim->length();
    const double speed = speed_scale_ * custom_speed_;
    const double from = position_;
    double to = from + delta_sec * speed;
    const bool start = fire_at_start_;
    fire_at_start_ = false;
    // Wrapping by a length of zero would never bring the playhead into range.
    const bool loop = anim->loop_mode() == AnimationLoopMode::LINEAR && length > 0;
    const NodeLifeToken self = life_token();

    if (loop) {
        // Fire lap by lap up to the end (or start), wrapping each time.
        double cur = from;
        // With length 1.0, a step from 0.9 to 1.2 fires 0.9 to 1.0, wraps, then fires 0 to 0.2
        // with the key at 0 included. Landing exactly on 1.0 wraps only on the next step.
        bool inclusive = start;
        for (int laps = 0; laps < 1000 && (to > length || to < 0); ++laps) {
            const bool forward = to > length;
            fire_keys(*anim, cur, forward ? length : 0.0, inclusive);
            if (!self->node || current_ != anim) return;
            cur = forward ? 0.0 : length;
            to += forward ? -length : length;
            inclusive = true;
        }
        // Matters when the lap limit cut a huge step short and `to` is still out of range.
        to = std::clamp(to, 0.0, length);
        fire_keys(*anim, cur, to, inclusive);
        if (!self->node || current_ != anim) return;
        position_ = to;
        apply_values(*anim);
        return;
    }
    // The sign of the speed decides which end counts; at speed zero the animation doesn't end.
    const bool ends = (speed > 0 ? to >= length : speed < 0 && to <= 0);
    if (ends) to = speed > 0 ? length : 0.0;
    fire_keys(*anim, from, to, start);
    if (!self->node || current_ != anim) return;
    position_ = to;
    apply_values(*anim);
    if (!ends) return;
    // Cleared before the signal, so a handler's play() really starts an animation instead of only
    // changing the speed.
    playing_ = false;
    const std::string finished = assigned_;
    animation_finished.emit(finished);
    // An animation started by the handler goes first; the queue waits until that one finishes.
    if (!self->node || playing_) return;
    if (!queue_.empty()) {
        // Copied because pop_front() destroys the string that play() would refer to.
        const std::string next = queue_.front();
        queue_.pop_front();
        play(next);
    }
}

}  // namespace engine
