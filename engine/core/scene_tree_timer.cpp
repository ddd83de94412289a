#include "engine/core/scene_tree_timer.h"

namespace engine {

namespace {
// Frame times are sums of binary fractions: 720 steps of 1/60 s must count as 12 s.
constexpr double TIME_EPSILON = 1e-9;
}  // namespace

bool SceneTreeTimer::advance(double delta_sec) {
    if (fired_) return true;
    time_left_ -= delta_sec;
    if (time_left_ > TIME_EPSILON) return false;
    time_left_ = 0.0;
    fired_ = true;
    timeout.emit();
    return true;
}

}  // namespace engine
