/*
 * Plays a sequence of steps, each a group of tweeners running side by side. The builder calls fill
 * `steps_` through append(); step() then spends the scaled frame time, and what a step leaves over
 * flows into the next step or loop. Build the sequence before the first step() call. Three flags
 * hold the state: pause() clears `running_`, stop() also clears `started_`, and kill() sets
 * `dead_`, which nothing resets.
 */
#include "engine/core/tween.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

void Tweener::start() {
    elapsed_ = 0.0;
    finished_ = false;
}

// The flag is set before the signal, so handlers already see a finished tweener.
void Tweener::finish_now() {
    finished_ = true;
    finished.emit();
}

bool IntervalTweener::step(double& delta_sec) {
    if (finished_) return false;
    elapsed_ += delta_sec;
    if (elapsed_ < duration_ - detail::TWEEN_TIME_EPSILON) {
        delta_sec = 0;
        return true;
    }
    // Hands back the unused time: with a duration of 0.25, 0.24 elapsed and a delta of 0.03, 0.02
    // is left. The clamp matters when the epsilon ends the wait slightly early, which would
    // otherwise give a negative rest.
    delta_sec = std::max(0.0, elapsed_ - duration_);
    finish_now();
    return false;
}

bool CallbackTweener::step(double& delta_sec) {
    if (finished_) return false;
    // A freed target skips the callback and leaves `delta_sec` untouched, so the next step gets
    // all of it.
    if (target_gone()) {
        finish_now();
        return false;
    }
    elapsed_ += delta_sec;
    if (elapsed_ < delay_ - detail::TWEEN_TIME_EPSILON) {
        delta_sec = 0;
        return true;
    }
    delta_sec = std::max(0.0, elapsed_ - delay_);
    callback_();
    finish_now();
    return false;
}

IntervalTweener* Tween::tween_interval(double duration_sec) {
    auto* t = new IntervalTweener(duration_sec);
    append(std::unique_ptr<Tweener>(t), nullptr);
    return t;
}

CallbackTweener* Tween::tween_callback(std::function<void()> callback, Node* target) {
    auto* t = new CallbackTweener(std::move(callback));
    append(std::unique_ptr<Tweener>(t), target);
    return t;
}

// Takes ownership; the raw pointers returned by the tween_* methods stay valid as long as the
// tween, since `steps_` is never trimmed.
void Tween::append(std::unique_ptr<Tweener> tweener, Node* target) {
    if (started_ || dead_) {
        // Kept alive so the caller's pointer stays valid, but never run.
        warning("Tween: cannot add steps to a tween that has started or ended");
        tweener->tween_ = this;
        steps_.emplace_back().push_back(std::move(tweener));
        steps_.back().back()->finished_ = true;
        return;
    }
    tweener->tween_ = this;
    if (target) {
        tweener->target_ = life_token_of(target);
        tweener->has_target_ = true;
    }
    // Opens a new step unless this tweener joins the previous one. Adding A, then parallel() and
    // B, then C puts A and B in step 0 and C in step 1. The very first tweener opens step 0 even
    // after parallel().
    if (!(parallel_next_ && append_step_ >= 0)) ++append_step_;
    // parallel() and chain() affect a single tweener; afterwards the set_parallel() default
    // applies again.
    parallel_next_ = default_parallel_;
    if (static_cast<int>(steps_.size()) <= append_step_) steps_.resize(size_t(append_step_) + 1);
    steps_[size_t(append_step_)].push_back(std::move(tweener));
}

std::shared_ptr<Tween> Tween::set_parallel(bool parallel) {
    default_parallel_ = parallel;
    parallel_next_ = parallel;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::parallel() {
    parallel_next_ = true;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::chain() {
    parallel_next_ = false;
    return shared_from_this();
}

// Negative counts become 0, which means endless.
std::shared_ptr<Tween> Tween::set_loops(int loops) {
    loops_ = std::max(loops, 0);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::set_trans(TransitionType trans) {
    default_trans_ = trans;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::set_ease(EaseType ease) {
    default_ease_ = ease;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::set_pause_mode(TweenPauseMode mode) {
    pause_mode_ = mode;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::set_process_mode(TweenProcessMode mode) {
    process_mode_ = mode;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::set_ignore_time_scale(bool ignore) {
    ignore_time_scale_ = ignore;
    return shared_from_this();
}

// A scale of 0 freezes the tween, because step() then has no time to hand out.
std::shared_ptr<Tween> Tween::set_speed_scale(double scale) {
    speed_scale_ = scale;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::bind_node(Node* node) {
    if (node) {
        bound_ = life_token_of(node);
        has_bound_ = true;
    } else {
        bound_.reset();
        has_bound_ = false;
    }
    return shared_from_this();
}

void Tween::kill() {
    running_ = false;
    dead_ = true;
}

// Clearing `started_` makes the next running step() begin at step 0 with the counters reset.
// Values already animated stay as they are.
void Tween::stop() {
    running_ = false;
    started_ = false;
}

void Tween::pause() { running_ = false; }

void Tween::play() { running_ = true; }

int Tween::loops_left() const { return loops_ <= 0 ? -1 : loops_ - loops_done_; }

bool Tween::can_process(bool tree_paused) const {
    switch (pause_mode_) {
        case TweenPauseMode::PROCESS:
            return true;
        case TweenPauseMode::STOP:
            return !tree_paused;
        case TweenPauseMode::BOUND:
            // With a bound node its own process mode decides, and `tree_paused` is not consulted;
            // a freed node means no processing.
            if (has_bound_) return bound_->node && bound_->node->can_process();
            return !tree_paused;
    }
    return false;
}

bool Tween::custom_step(double delta_sec) {
    const bool was_running = running_;
    running_ = true;
    const bool alive = step(delta_sec);
    // Lets a paused tween be advanced by hand and pauses it again. The && also keeps a stop made
    // by a handler, or the end of the tween, from being undone.
    running_ = running_ && was_running;
    return alive;
}

void Tween::start_step_tweeners() {
    if (current_step_ >= static_cast<int>(steps_.size())) return;
    for (auto& t : steps_[size_t(current_step_)]) t->start();
}

bool Tween::step(double delta_sec) {
    if (dead_) return false;
    if (!running_) return true;
    if (!started_) {
        if (steps_.empty()) {
            warning("Tween: started without any tweeners; it is dropped");
            kill();
            return false;
        }
        started_ = true;
        current_step_ = 0;
        loops_done_ = 0;
        total_time_ = 0.0;
        start_step_tweeners();
    }
    double remaining = delta_sec * speed_scale_;
    const double initial = remaining;
    total_time_ += remaining;
    // Several steps may end inside one delta: each leaves the unused time to the next.
    while (remaining > 0.0 && running_ && !dead_) {
        bool active = false;
        double left = remaining;
        // Each tweener gets its own copy of the time, and the smallest rest wins, so the slowest
        // one sets the step's length. If 0.5 is available and two tweeners need 0.125 and 0.375,
        // they leave 0.375 and 0.125, and 0.125 goes on. One that finished earlier leaves its copy
        // untouched and so does not affect the minimum.
        for (auto& t : steps_[size_t(current_step_)]) {
            double temp = remaining;
            // step() must stand before ||, or one active tweener would keep the later ones from
            // advancing.
            active = t->step(temp) || active;
            left = std::min(temp, left);
        }
        remaining = left;
        // An active tweener has set its copy to 0, so this ends the loop until the next delta.
        if (active) continue;
        step_finished.emit(current_step_);
        // A handler of `step_finished` may have killed the tween.
        if (dead_) break;
        ++current_step_;
        if (current_step_ < static_cast<int>(steps_.size())) {
            start_step_tweeners();
            continue;
        }
        ++loops_done_;
        // Never true for endless tweens: `loops_` is 0 while the count is at least 1 here.
        if (loops_done_ == loops_) {
            running_ = false;
            // Marked dead before the signal, so is_valid() is already false in `finished`
            // handlers.
            dead_ = true;
            finished.emit();
            break;
        }
        loop_finished.emit(loops_done_);
        current_step_ = 0;
        start_step_tweeners();
        // An unchanged `remaining` means no time was used since this call began. The first such
        // pass only sets the flag; a second in a row kills the tween.
        if (loops_ == 0 && remaining == initial) {
            // A whole loop took no time: looping forever would never return.
            if (potential_infinite_) {
                warning("Tween: an endless loop takes no time; the tween is stopped");
                kill();
                return false;
            }
            potential_infinite_ = true;
        } else {
            potential_infinite_ = false;
        }
    }
    return !dead_;
}

}  // namespace engine
