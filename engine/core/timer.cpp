/*
 * Counts time down in the node's frame or physics callback and emits `timeout` when it runs out.
 * Whatever changes the running state or the callback choice must call update_processing(), which
 * enables at most one of the two callbacks. Pausing leaves the callback on, and count_down() just
 * returns early.
 */
#include "engine/core/timer.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace engine {

namespace {
constexpr double TIME_EPSILON = 1e-9;
}  // namespace

Timer::Timer(std::string name) : Node(std::move(name)) { update_processing(); }

void Timer::_ready() {
    if (autostart) start();
}

// Does not clear a pause: a paused timer starts counting once it is unpaused.
void Timer::start(double time_sec) {
    if (time_sec > 0.0) wait_time = time_sec;
    if (wait_time <= 0.0) {
        warning("Timer '{}': wait_time must be positive (got {})", name(), wait_time);
        return;
    }
    time_left_ = wait_time;
    running_ = true;
    update_processing();
}

void Timer::stop() {
    running_ = false;
    time_left_ = 0.0;
    update_processing();
}

void Timer::set_process_callback(ProcessCallback callback) {
    process_callback_ = callback;
    update_processing();
}

void Timer::update_processing() {
    set_process(running_ && process_callback_ == ProcessCallback::IDLE);
    set_physics_process(running_ && process_callback_ == ProcessCallback::PHYSICS);
}

void Timer::_process(double delta_sec) {
    count_down(ignore_time_scale && get_tree() ? get_tree()->last_real_process_delta() : delta_sec);
}

void Timer::_physics_process(double delta_sec) {
    count_down(ignore_time_scale && get_tree() ? get_tree()->physics_step_sec() : delta_sec);
}

void Timer::count_down(double delta_sec) {
    if (!running_ || paused_) return;
    time_left_ -= delta_sec;
    if (time_left_ > TIME_EPSILON) return;
    if (one_shot) {
        running_ = false;
        time_left_ = 0.0;
        update_processing();
    } else {
        // The overshoot shortens the next period: with a wait of 0.5, 0.1 left and a delta of
        // 0.15, 0.45 remains.
        time_left_ += wait_time;
        // A delta that overshoots by a whole period or more still emits once, then a full period
        // starts.
        if (time_left_ <= TIME_EPSILON) time_left_ = wait_time;
    }
    // Emitted last, so a handler's start() or stop() is not overwritten here.
    timeout.emit();
}

}  // namespace engine
