/*
 * Noise is computed from seed and position alone, without a table: lattice points hash to slopes,
 * neighbouring slopes are blended, and octaves of that are summed.
 */
#include "engine/math/noise_1d.h"

#include <cmath>

#include "engine/math/random_number_generator.h"

namespace engine {

namespace {

uint64_t mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A slope in -1..1 for lattice point `i`.
double slope(int64_t i, uint64_t seed) {
    // Hashing the seed first keeps point 1 with seed 2 from matching point 2 with seed 1.
    const uint64_t h = mix(static_cast<uint64_t>(i) ^ mix(seed));
    return static_cast<double>(h >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

}  // namespace

Noise1D::Noise1D(RandomNumberGenerator& rng) : seed_(uint64_t{rng.randi()} << 32 | rng.randi()) {}

real_t Noise1D::gradient_noise(double x, uint64_t seed) const {
    // Floor, unlike a cast, keeps t in range below zero: -0.25 gives cell -1 and t 0.75.
    const double cell = std::floor(x);
    const double t = x - cell;
    const auto i = static_cast<int64_t>(cell);
    // The curve is flat at t = 0 and t = 1, so cells join without a kink.
    const double fade = t * t * t * (t * (t * 6 - 15) + 10);
    const double a = slope(i, seed) * t;
    const double b = slope(i + 1, seed) * (t - 1);
    // Two slopes of at most 1 meet at no more than 0.5 in between; scaled to reach -1..1.
    return static_cast<real_t>(2.0 * (a + (b - a) * fade));
}

real_t Noise1D::get_noise_1d(double x) const {
    const int layers = std::clamp(octaves, 1, 8);
    double sum = 0;
    double weight = 1;
    double total = 0;
    double f = frequency;
    for (int o = 0; o < layers; ++o) {
        // A seed of its own keeps each octave from repeating the one before at a smaller scale.
        sum += weight * gradient_noise(x * f, seed_ + static_cast<uint64_t>(o));
        total += weight;
        weight *= 0.5;
        f *= 2;
    }
    return static_cast<real_t>(std::clamp(sum / total, -1.0, 1.0));
}

}  // namespace engine
