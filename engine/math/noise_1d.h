#pragma once

#include <cstdint>

#include "engine/math/math_funcs.h"

namespace engine {

class RandomNumberGenerator;

// Smooth 1D gradient noise: a value in -1..1 that changes continuously with x, the same for
// the same seed and x on every machine (camera shake, wobbles). `frequency` is lattice cells
// per unit of x; `octaves` above 1 add finer layers, each at twice the frequency and half the
// weight, and the sum is scaled back into -1..1.
class Noise1D {
public:
    explicit Noise1D(uint64_t seed = 0) : seed_(seed) {}
    // Seeds from one draw of `rng` (the tree's generator keeps runs reproducible).
    explicit Noise1D(RandomNumberGenerator& rng);

    uint64_t seed() const { return seed_; }
    void set_seed(uint64_t seed) { seed_ = seed; }

    real_t frequency = 0.01f;
    // Clamped to 1..8 when sampling.
    int octaves = 1;

    // The noise at `x`, in -1..1.
    real_t get_noise_1d(double x) const;

private:
    // One octave: 0 at every lattice point, with a seeded slope there.
    real_t gradient_noise(double x, uint64_t seed) const;

    uint64_t seed_ = 0;
};

}  // namespace engine
