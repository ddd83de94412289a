#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Scalar type of positions and vectors in the engine.
using real_t = float;

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TAU = 6.28318530717958647692;
inline constexpr double CMP_EPSILON = 0.00001;

template <class T>
constexpr T clamp(T value, T lo, T hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}

// Linear interpolation: weight 0 gives `from`, 1 gives `to`; not clamped.
template <class T>
constexpr T lerp(T from, T to, T weight) {
    return from + (to - from) * weight;
}

// Where `value` lies between `from` and `to` (0..1 inside the range); 0 when the range is empty.
template <class T>
constexpr T inverse_lerp(T from, T to, T value) {
    return from == to ? T(0) : (value - from) / (to - from);
}

// Moves `from` toward `to` by at most `delta` and never overshoots.
template <class T>
constexpr T move_toward(T from, T to, T delta) {
    if (std::abs(to - from) <= delta) return to;
    return from + (to > from ? delta : -delta);
}

template <class T>
constexpr T sign(T value) {
    return value > T(0) ? T(1) : (value < T(0) ? T(-1) : T(0));
}

template <class T>
constexpr T remap(T value, T in_from, T in_to, T out_from, T out_to) {
    return lerp(out_from, out_to, inverse_lerp(in_from, in_to, value));
}

inline bool is_equal_approx(double a, double b) {
    if (a == b) return true;
    double tolerance = CMP_EPSILON * std::abs(a);
    if (tolerance < CMP_EPSILON) tolerance = CMP_EPSILON;
    return std::abs(a - b) < tolerance;
}

inline bool is_zero_approx(double value) { return std::abs(value) < CMP_EPSILON; }

inline constexpr double deg_to_rad(double degrees) { return degrees * (PI / 180.0); }
inline constexpr double rad_to_deg(double radians) { return radians * (180.0 / PI); }

// Modulo whose result has the sign of the divisor (always >= 0 for a positive divisor).
inline int64_t posmod(int64_t value, int64_t divisor) {
    int64_t m = value % divisor;
    if ((m < 0 && divisor > 0) || (m > 0 && divisor < 0)) m += divisor;
    return m;
}

inline double fposmod(double value, double divisor) {
    double m = std::fmod(value, divisor);
    if ((m < 0.0 && divisor > 0.0) || (m > 0.0 && divisor < 0.0)) m += divisor;
    return m;
}

// Wraps `value` into [min, max).
inline double wrapf(double value, double min, double max) {
    double range = max - min;
    return is_zero_approx(range) ? min : min + fposmod(value - min, range);
}

inline int64_t wrapi(int64_t value, int64_t min, int64_t max) {
    int64_t range = max - min;
    return range == 0 ? min : min + posmod(value - min, range);
}

// Rounds `value` to the nearest multiple of `step` (no change for a zero step).
inline double snapped(double value, double step) {
    return step != 0.0 ? std::floor(value / step + 0.5) * step : value;
}

inline double smoothstep(double from, double to, double x) {
    if (is_equal_approx(from, to)) return from;
    double s = clamp((x - from) / (to - from), 0.0, 1.0);
    return s * s * (3.0 - 2.0 * s);
}

// Shortest signed difference between two angles in radians, in [-PI, PI).
inline double angle_difference(double from, double to) {
    double difference = std::fmod(to - from, TAU);
    return std::fmod(2.0 * difference, TAU) - difference;
}

inline double lerp_angle(double from, double to, double weight) {
    return from + angle_difference(from, to) * weight;
}

// Exponential ease with the usual curve parameter: 1 linear, >1 ease in, 0..1 ease out,
// <0 in-out (negative values mirror the curve around the middle).
double ease(double x, double curve);

}  // namespace engine
