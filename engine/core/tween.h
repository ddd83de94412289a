#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/node_life.h"
#include "engine/core/signal.h"
#include "engine/math/color.h"
#include "engine/math/easing.h"
#include "engine/math/vec2.h"
#include "engine/math/vec2i.h"

namespace engine {

class Tween;

namespace detail {
// Frame times are sums of binary fractions: 15 frames of 1/60 s must count as 0.25 s.
inline constexpr double TWEEN_TIME_EPSILON = 1e-9;

inline double tween_lerp(double a, double b, double w) { return a + (b - a) * w; }
inline float tween_lerp(float a, float b, double w) { return a + (b - a) * float(w); }
inline int tween_lerp(int a, int b, double w) {
    return static_cast<int>(std::lround(a + (b - a) * w));
}
inline int64_t tween_lerp(int64_t a, int64_t b, double w) {
    return static_cast<int64_t>(std::llround(double(a) + double(b - a) * w));
}
inline Vec2 tween_lerp(Vec2 a, Vec2 b, double w) { return a.lerp(b, real_t(w)); }
inline Vec2i tween_lerp(Vec2i a, Vec2i b, double w) {
    return Vec2i(Vec2(a).lerp(Vec2(b), real_t(w)).round());
}
inline Color tween_lerp(const Color& a, const Color& b, double w) { return a.lerp(b, float(w)); }
}  // namespace detail

// One animated step of a tween. `step` consumes time from `delta_sec` and leaves the part it
// did not need there, so the next step starts exactly where this one ended.
class Tweener {
public:
    virtual ~Tweener() = default;
    // Called when the tween reaches this tweener's step (also on every loop).
    virtual void start();
    // Advances; false once the tweener has finished.
    virtual bool step(double& delta_sec) = 0;

    Signal<> finished;

protected:
    friend class Tween;
    // Time before the animated part starts.
    double delay_ = 0.0;
    double elapsed_ = 0.0;
    bool finished_ = false;
    Tween* tween_ = nullptr;
    // When set, the tweener ends at once if this node has been freed.
    NodeLifeToken target_;
    bool has_target_ = false;
    bool target_gone() const { return has_target_ && !target_->node; }
    void finish_now();
};

// Animates a value from its current (or given) value to a final one through a setter.
template <class T>
class PropertyTweener : public Tweener {
public:
    PropertyTweener(std::function<T()> getter, std::function<void(const T&)> setter, T final_value,
                    double duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), final_(final_value),
          duration_(duration) {}

    PropertyTweener* from(T value) {
        from_ = value;
        return this;
    }
    // Starts from the value the property has when the tweener is created.
    PropertyTweener* from_current() {
        from_ = getter_();
        return this;
    }
    // Treats the final value as an offset from the start value.
    PropertyTweener* as_relative() {
        relative_ = true;
        return this;
    }
    PropertyTweener* set_trans(TransitionType trans) {
        trans_ = trans;
        return this;
    }
    PropertyTweener* set_ease(EaseType ease) {
        ease_ = ease;
        return this;
    }
    PropertyTweener* set_delay(double delay_sec) {
        delay_ = delay_sec;
        return this;
    }

    void start() override {
        Tweener::start();
        initialized_ = false;
    }

    bool step(double& delta_sec) override;

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T final_;
    double duration_;
    std::optional<T> from_;
    bool relative_ = false;
    std::optional<TransitionType> trans_;
    std::optional<EaseType> ease_;
    bool initialized_ = false;
    T initial_{};
    T target_value_{};
};

// Calls a function with values interpolated from `from` to `to`.
template <class T>
class MethodTweener : public Tweener {
public:
    MethodTweener(std::function<void(const T&)> method, T from, T to, double duration)
        : method_(std::move(method)), from_(from), to_(to), duration_(duration) {}
    MethodTweener* set_trans(TransitionType trans) {
        trans_ = trans;
        return this;
    }
    MethodTweener* set_ease(EaseType ease) {
        ease_ = ease;
        return this;
    }
    MethodTweener* set_delay(double delay_sec) {
        delay_ = delay_sec;
        return this;
    }
    bool step(double& delta_sec) override;

private:
    std::function<void(const T&)> method_;
    T from_;
    T to_;
    double duration_;
    std::optional<TransitionType> trans_;
    std::optional<EaseType> ease_;
};

// Waits.
class IntervalTweener : public Tweener {
public:
    explicit IntervalTweener(double duration) : duration_(duration) {}
    bool step(double& delta_sec) override;

private:
    double duration_;
};

// Calls a function once, after an optional delay.
class CallbackTweener : public Tweener {
public:
    explicit CallbackTweener(std::function<void()> callback) : callback_(std::move(callback)) {}
    CallbackTweener* set_delay(double delay_sec) {
        delay_ = delay_sec;
        return this;
    }
    bool step(double& delta_sec) override;

private:
    std::function<void()> callback_;
};

// When a tween runs relative to the tree's pause state.
enum class TweenPauseMode {
    // As its bound node; an unbound tween stops while the tree is paused.
    BOUND,
    // Stops while the tree is paused.
    STOP,
    // Runs while paused too.
    PROCESS,
};

// Whether a tween advances in the frame or the physics step.
enum class TweenProcessMode { IDLE, PHYSICS };

// A sequence of steps, each made of one or more tweeners run side by side. Created by
// SceneTree::create_tween or Node::create_tween; it starts on the next processing pass and is
// dropped by the tree when it finishes or is killed.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Animates a value through a getter and a setter. `target` (may be null) ends the tweener
    // when freed.
    template <class T>
    PropertyTweener<T>* tween_property(Node* target, std::function<T()> getter,
                                       std::function<void(const T&)> setter, T final_value,
                                       double duration_sec) {
        auto* t = new PropertyTweener<T>(std::move(getter), std::move(setter), final_value,
                                         duration_sec);
        append(std::unique_ptr<Tweener>(t), target);
        return t;
    }
    // Animates a public field of a node.
    template <class C, class T>
    PropertyTweener<T>* tween_property(C* target, T C::*field, T final_value, double duration_sec) {
        return tween_property<T>(
            target, [target, field] { return target->*field; },
            [target, field](const T& v) { target->*field = v; }, final_value, duration_sec);
    }
    // Animates through a node's getter and setter methods.
    template <class C, class T, class R>
    PropertyTweener<T>* tween_property(C* target, R (C::*getter)() const,
                                       void (C::*setter)(T), std::remove_cvref_t<T> final_value,
                                       double duration_sec) {
        using V = std::remove_cvref_t<T>;
        return tween_property<V>(
            target, [target, getter] { return V((target->*getter)()); },
            [target, setter](const V& v) { (target->*setter)(v); }, final_value, duration_sec);
    }
    IntervalTweener* tween_interval(double duration_sec);
    CallbackTweener* tween_callback(std::function<void()> callback, Node* target = nullptr);
    template <class T>
    MethodTweener<T>* tween_method(std::function<void(const T&)> method, T from, T to,
                                   double duration_sec, Node* target = nullptr) {
        auto* t = new MethodTweener<T>(std::move(method), from, to, duration_sec);
        append(std::unique_ptr<Tweener>(t), target);
        return t;
    }

    // Makes every following tweener run alongside the previous one (or, with false, after it).
    std::shared_ptr<Tween> set_parallel(bool parallel = true);
    // The next tweener runs alongside the previous one.
    std::shared_ptr<Tween> parallel();
    // The next tweener runs after the previous one.
    std::shared_ptr<Tween> chain();
    // Repeats the whole sequence; 0 loops forever.
    std::shared_ptr<Tween> set_loops(int loops = 0);
    // Curve defaults for tweeners that do not set their own.
    std::shared_ptr<Tween> set_trans(TransitionType trans);
    std::shared_ptr<Tween> set_ease(EaseType ease);
    std::shared_ptr<Tween> set_pause_mode(TweenPauseMode mode);
    std::shared_ptr<Tween> set_process_mode(TweenProcessMode mode);
    // Counts real time, unaffected by the engine's time scale.
    std::shared_ptr<Tween> set_ignore_time_scale(bool ignore = true);
    std::shared_ptr<Tween> set_speed_scale(double scale);
    std::shared_ptr<Tween> bind_node(Node* node);

    // Stops for good; `finished` is not emitted.
    void kill();
    // Stops and rewinds; play() starts over.
    void stop();
    void pause();
    void play();
    bool is_running() const { return running_ && !dead_; }
    // False once finished or killed.
    bool is_valid() const { return !dead_; }
    // Advances by hand; false when the tween has ended.
    bool custom_step(double delta_sec);
    double total_elapsed_time() const { return total_time_; }
    int loops_left() const;

    TransitionType default_trans() const { return default_trans_; }
    EaseType default_ease() const { return default_ease_; }
    TweenPauseMode pause_mode() const { return pause_mode_; }
    TweenProcessMode process_mode() const { return process_mode_; }
    bool ignores_time_scale() const { return ignore_time_scale_; }
    // Whether the tween may advance now, given the tree's pause state and its bound node.
    bool can_process(bool tree_paused) const;
    // The bound node was freed: the tween should be dropped.
    bool bound_node_gone() const { return has_bound_ && !bound_->node; }

    // Advances by `delta_sec`; false once the tween has ended (the tree then drops it).
    bool step(double delta_sec);

    Signal<> finished;
    Signal<int> step_finished;
    Signal<int> loop_finished;

private:
    void append(std::unique_ptr<Tweener> tweener, Node* target);
    void start_step_tweeners();

    std::vector<std::vector<std::unique_ptr<Tweener>>> steps_;
    int append_step_ = -1;
    bool default_parallel_ = false;
    bool parallel_next_ = false;
    int current_step_ = 0;
    int loops_ = 1;
    int loops_done_ = 0;
    bool started_ = false;
    bool running_ = true;
    bool dead_ = false;
    bool potential_infinite_ = false;
    double total_time_ = 0.0;
    double speed_scale_ = 1.0;
    TransitionType default_trans_ = TransitionType::LINEAR;
    EaseType default_ease_ = EaseType::IN_OUT;
    TweenPauseMode pause_mode_ = TweenPauseMode::BOUND;
    TweenProcessMode process_mode_ = TweenProcessMode::IDLE;
    bool ignore_time_scale_ = false;
    NodeLifeToken bound_;
    bool has_bound_ = false;
};

template <class T>
bool PropertyTweener<T>::step(double& delta_sec) {
    if (finished_) return false;
    if (target_gone()) {
        finish_now();
        return false;
    }
    elapsed_ += delta_sec;
    if (elapsed_ < delay_ - detail::TWEEN_TIME_EPSILON) {
        delta_sec = 0;
        return true;
    }
    if (!initialized_) {
        initial_ = from_ ? *from_ : getter_();
        target_value_ = relative_ ? T(initial_ + final_) : final_;
        initialized_ = true;
    }
    const double time = elapsed_ - delay_;
    if (time < duration_ - detail::TWEEN_TIME_EPSILON) {
        const double w = ease_value(trans_.value_or(tween_->default_trans()),
                                    ease_.value_or(tween_->default_ease()), time / duration_);
        setter_(detail::tween_lerp(initial_, target_value_, w));
        delta_sec = 0;
        return true;
    }
    setter_(target_value_);
    delta_sec = std::max(0.0, time - duration_);
    finish_now();
    return false;
}

template <class T>
bool MethodTweener<T>::step(double& delta_sec) {
    if (finished_) return false;
    if (target_gone()) {
        finish_now();
        return false;
    }
    elapsed_ += delta_sec;
    if (elapsed_ < delay_ - detail::TWEEN_TIME_EPSILON) {
        delta_sec = 0;
        return true;
    }
    const double time = elapsed_ - delay_;
    if (time < duration_ - detail::TWEEN_TIME_EPSILON) {
        const double w = ease_value(trans_.value_or(tween_->default_trans()),
                                    ease_.value_or(tween_->default_ease()), time / duration_);
        method_(detail::tween_lerp(from_, to_, w));
        delta_sec = 0;
        return true;
    }
    method_(to_);
    delta_sec = std::max(0.0, time - duration_);
    finish_now();
    return false;
}

}  // namespace engine
