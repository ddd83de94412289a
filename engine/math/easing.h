#pragma once

namespace engine {

// Transition curves of tweens and animations.
enum class TransitionType {
    LINEAR,
    SINE,
    QUINT,
    QUART,
    QUAD,
    EXPO,
    ELASTIC,
    CUBIC,
    CIRC,
    BOUNCE,
    BACK,
    SPRING,
};

// Which end of the curve is eased.
enum class EaseType {
    IN,
    OUT,
    IN_OUT,
    OUT_IN,
};

// The curve's value at progress `t` (0..1): 0 at the start and 1 at the end; ELASTIC, BACK and
// SPRING overshoot in between.
double ease_value(TransitionType trans, EaseType ease, double t);

// Interpolates from `initial` by `delta` over `duration` seconds at time `elapsed`, as tweens do.
double interpolate(TransitionType trans, EaseType ease, double elapsed, double initial,
                   double delta, double duration);

}  // namespace engine
