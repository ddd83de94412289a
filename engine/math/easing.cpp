#include "engine/math/easing.h"

#include <cmath>

#include "engine/math/math_funcs.h"

namespace engine {

namespace {

// Each curve is written for progress t in 0..1 with output 0..1; ease-in-out and ease-out-in
// are built from the in and out halves where the classic form allows.
using CurveFn = double (*)(double);

double sine_in(double t) { return 1.0 - std::cos(t * PI / 2.0); }
double sine_out(double t) { return std::sin(t * PI / 2.0); }
double sine_in_out(double t) { return -0.5 * (std::cos(PI * t) - 1.0); }

double quint_in(double t) { return std::pow(t, 5); }
double quint_out(double t) { return std::pow(t - 1.0, 5) + 1.0; }
double quint_in_out(double t) {
    t *= 2.0;
    if (t < 1.0) return 0.5 * std::pow(t, 5);
    return 0.5 * (std::pow(t - 2.0, 5) + 2.0);
}

double quart_in(double t) { return std::pow(t, 4); }
double quart_out(double t) { return 1.0 - std::pow(t - 1.0, 4); }
double quart_in_out(double t) {
    t *= 2.0;
    if (t < 1.0) return 0.5 * std::pow(t, 4);
    return -0.5 * (std::pow(t - 2.0, 4) - 2.0);
}

double quad_in(double t) { return t * t; }
double quad_out(double t) { return -t * (t - 2.0); }
double quad_in_out(double t) {
    t *= 2.0;
    if (t < 1.0) return 0.5 * t * t;
    t -= 1.0;
    return -0.5 * (t * (t - 2.0) - 1.0);
}

double expo_in(double t) {
    if (t == 0.0) return 0.0;
    return std::pow(2.0, 10.0 * (t - 1.0)) - 0.001;
}
double expo_out(double t) {
    if (t == 1.0) return 1.0;
    return 1.001 * (1.0 - std::pow(2.0, -10.0 * t));
}
double expo_in_out(double t) {
    if (t == 0.0) return 0.0;
    if (t == 1.0) return 1.0;
    t *= 2.0;
    if (t < 1.0) return 0.5 * std::pow(2.0, 10.0 * (t - 1.0)) - 0.0005;
    return 0.5 * 1.0005 * (2.0 - std::pow(2.0, -10.0 * (t - 1.0)));
}

double elastic_in(double t) {
    if (t == 0.0) return 0.0;
    if (t == 1.0) return 1.0;
    const double p = 0.3;
    const double s = p / 4.0;
    t -= 1.0;
    return -(std::pow(2.0, 10.0 * t) * std::sin((t - s) * TAU / p));
}
double elastic_out(double t) {
    if (t == 0.0) return 0.0;
    if (t == 1.0) return 1.0;
    const double p = 0.3;
    const double s = p / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * TAU / p) + 1.0;
}
double elastic_in_out(double t) {
    if (t == 0.0) return 0.0;
    if (t == 1.0) return 1.0;
    t *= 2.0;
    const double p = 0.3 * 1.5;
    const double s = p / 4.0;
    t -= 1.0;
    if (t < 0.0) return -0.5 * (std::pow(2.0, 10.0 * t) * std::sin((t - s) * TAU / p));
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * TAU / p) * 0.5 + 1.0;
}

double cubic_in(double t) { return t * t * t; }
double cubic_out(double t) { return std::pow(t - 1.0, 3) + 1.0; }
double cubic_in_out(double t) {
    t *= 2.0;
    if (t < 1.0) return 0.5 * t * t * t;
    return 0.5 * (std::pow(t - 2.0, 3) + 2.0);
}

double circ_in(double t) { return 1.0 - std::sqrt(1.0 - t * t); }
double circ_out(double t) { return std::sqrt(1.0 - (t - 1.0) * (t - 1.0)); }
double circ_in_out(double t) {
    t *= 2.0;
    if (t < 1.0) return -0.5 * (std::sqrt(1.0 - t * t) - 1.0);
    t -= 2.0;
    return 0.5 * (std::sqrt(1.0 - t * t) + 1.0);
}

double bounce_out(double t) {
    if (t < 1.0 / 2.75) return 7.5625 * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
double bounce_in(double t) { return 1.0 - bounce_out(1.0 - t); }
double bounce_in_out(double t) {
    if (t < 0.5) return bounce_in(t * 2.0) * 0.5;
    return bounce_out(t * 2.0 - 1.0) * 0.5 + 0.5;
}

constexpr double BACK_S = 1.70158;
double back_in(double t) { return t * t * ((BACK_S + 1.0) * t - BACK_S); }
double back_out(double t) {
    t -= 1.0;
    return t * t * ((BACK_S + 1.0) * t + BACK_S) + 1.0;
}
double back_in_out(double t) {
    const double s = BACK_S * 1.525;
    t *= 2.0;
    if (t < 1.0) return 0.5 * (t * t * ((s + 1.0) * t - s));
    t -= 2.0;
    return 0.5 * (t * t * ((s + 1.0) * t + s) + 2.0);
}

double spring_out(double t) {
    const double s = 1.0 - t;
    return (std::sin(t * PI * (0.2 + 2.5 * t * t * t)) * std::pow(s, 2.2) + t) * (1.0 + 1.2 * s);
}
double spring_in(double t) { return 1.0 - spring_out(1.0 - t); }
double spring_in_out(double t) {
    if (t < 0.5) return spring_in(t * 2.0) * 0.5;
    return spring_out(t * 2.0 - 1.0) * 0.5 + 0.5;
}

double linear(double t) { return t; }

struct Curve {
    CurveFn in;
    CurveFn out;
    CurveFn in_out;
};

// Indexed by TransitionType.
constexpr Curve CURVES[] = {
    {linear, linear, linear},
    {sine_in, sine_out, sine_in_out},
    {quint_in, quint_out, quint_in_out},
    {quart_in, quart_out, quart_in_out},
    {quad_in, quad_out, quad_in_out},
    {expo_in, expo_out, expo_in_out},
    {elastic_in, elastic_out, elastic_in_out},
    {cubic_in, cubic_out, cubic_in_out},
    {circ_in, circ_out, circ_in_out},
    {bounce_in, bounce_out, bounce_in_out},
    {back_in, back_out, back_in_out},
    {spring_in, spring_out, spring_in_out},
};

}  // namespace

double ease_value(TransitionType trans, EaseType ease, double t) {
    const Curve& curve = CURVES[static_cast<int>(trans)];
    switch (ease) {
        case EaseType::IN:
            return curve.in(t);
        case EaseType::OUT:
            return curve.out(t);
        case EaseType::IN_OUT:
            return curve.in_out(t);
        case EaseType::OUT_IN:
            if (t < 0.5) return curve.out(t * 2.0) * 0.5;
            return curve.in(t * 2.0 - 1.0) * 0.5 + 0.5;
    }
    return t;
}

double interpolate(TransitionType trans, EaseType ease, double elapsed, double initial,
                   double delta, double duration) {
    if (duration <= 0.0) return initial + delta;
    return initial + delta * ease_value(trans, ease, clamp(elapsed / duration, 0.0, 1.0));
}

}  // namespace engine
