/*
 * Shapes progress with powers after clamping x to 0..1, which keeps the base of every power
 * non-negative; a zero curve gives 0.
 */
#include "engine/math/math_funcs.h"

namespace engine {

double ease(double x, double curve) {
    x = clamp(x, 0.0, 1.0);
    if (curve > 0.0) {
        if (curve < 1.0) return 1.0 - std::pow(1.0 - x, 1.0 / curve);
        return std::pow(x, curve);
    }
    if (curve < 0.0) {
        // Each half is scaled to 0..1: curve -2 at x 0.25 gives 0.5 squared, halved, 0.125.
        if (x < 0.5) return std::pow(x * 2.0, -curve) * 0.5;
        return (1.0 - std::pow(1.0 - (x - 0.5) * 2.0, -curve)) * 0.5 + 0.5;
    }
    return 0.0;
}

}  // namespace engine
