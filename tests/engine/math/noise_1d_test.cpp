/*
 * Checks that the one-dimensional noise stays within -1 to 1, varies enough, changes smoothly and
 * depends only on its seed. One test walks a long run of samples per setting, the other compares
 * instances seeded in different ways.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/noise_1d.h"
#include "engine/math/random_number_generator.h"

namespace engine {
namespace {

TEST(Noise1D, StaysInRangeUsesItAndNeverJumps) {
    struct Case {
        const char* what;
        real_t frequency;
        int octaves;
    } cases[] = {{"one octave", 0.01f, 1}, {"fractal", 0.01f, 5}, {"fast", 0.37f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Noise1D noise(1234);
        noise.frequency = c.frequency;
        noise.octaves = c.octaves;
        // Each starts at the opposite end of the range, so the samples replace both.
        real_t lo = 1, hi = -1;
        real_t previous = noise.get_noise_1d(0);
        // A millisecond clock sampled every millisecond over 100 s.
        const double step = 1.0;
        real_t biggest_step = 0;
        for (int i = 1; i < 100000; ++i) {
            const real_t v = noise.get_noise_1d(i * step);
            ASSERT_GE(v, -1.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            biggest_step = std::max(biggest_step, std::abs(v - previous));
            previous = v;
        }
        EXPECT_LT(lo, -0.4f);
        EXPECT_GT(hi, 0.4f);
        // The slope of the sum is bounded by a few times the finest frequency.
        const real_t finest = c.frequency * static_cast<real_t>(1 << (c.octaves - 1));
        EXPECT_LT(biggest_step, 8.0f * finest * static_cast<real_t>(step) + 1e-4f);
    }
}

TEST(Noise1D, SameSeedSameValuesAcrossInstancesAndTheTreeRng) {
    RandomNumberGenerator rng_a(99), rng_b(99);
    // Declaration order matters: a and b each take the first draw of equally seeded generators,
    // while other takes a later draw from rng_a and so gets another seed.
    const Noise1D a(rng_a), b(rng_b), other(rng_a);
    EXPECT_EQ(a.seed(), b.seed());
    int differing = 0;
    for (int i = 0; i < 200; ++i) {
        const double x = i * 37.5 - 2000.0;  // negative x too
        EXPECT_EQ(a.get_noise_1d(x), b.get_noise_1d(x));
        if (a.get_noise_1d(x) != other.get_noise_1d(x)) ++differing;
    }
    // Not all 200 must differ, since two noises may happen to agree at a point.
    EXPECT_GT(differing, 150);
    Noise1D reseeded(7);
    // set_seed() must fully replace what the constructor derived from 7.
    reseeded.set_seed(a.seed());
    EXPECT_EQ(reseeded.get_noise_1d(123.0), a.get_noise_1d(123.0));
}

}  // namespace
}  // namespace engine
