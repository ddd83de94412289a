#pragma once

#include "engine/core/signal.h"

namespace engine {

// A one-shot countdown owned by the tree (see SceneTree::create_timer); emits `timeout` once.
class SceneTreeTimer {
public:
    SceneTreeTimer(double time_sec, bool process_always, bool process_in_physics,
                   bool ignore_time_scale)
        : time_left_(time_sec),
          process_always_(process_always),
          process_in_physics_(process_in_physics),
          ignore_time_scale_(ignore_time_scale) {}

    double time_left() const { return time_left_; }
    void set_time_left(double time_sec) { time_left_ = time_sec; }
    bool process_always() const { return process_always_; }
    bool process_in_physics() const { return process_in_physics_; }
    bool ignore_time_scale() const { return ignore_time_scale_; }
    bool fired() const { return fired_; }

    // Counts down; emits `timeout` when the time is used up. Returns true once it has fired.
    bool advance(double delta_sec);

    Signal<> timeout;

private:
    double time_left_;
    bool process_always_;
    bool process_in_physics_;
    bool ignore_time_scale_;
    bool fired_ = false;
};

}  // namespace engine
