/*
 * All draws go through randi, which advances the single state word, so the sequence depends on the
 * state and on the order of calls. The other methods reshape its 32-bit values.
 */
#include "engine/math/random_number_generator.h"

#include <cmath>
#include <random>

#include "engine/math/math_funcs.h"

namespace engine {

void RandomNumberGenerator::set_seed(uint64_t seed) {
    seed_ = seed;
    // The state must start from zero here, or the sequence would depend on earlier draws as well
    // as on the seed.
    state_ = 0;
    randi();
    state_ += seed;
    randi();
}

void RandomNumberGenerator::randomize() {
    std::random_device source;
    set_seed((uint64_t(source()) << 32) | source());
}

uint32_t RandomNumberGenerator::randi() {
    // The result is made from the state before the step.
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + INCREMENT;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift of 32, undefined for this type, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// The largest draw gives (2^32 - 1) / 2^32, still below 1.
double RandomNumberGenerator::randf() { return std::ldexp(static_cast<double>(randi()), -32); }

int64_t RandomNumberGenerator::randi_range(int64_t from, int64_t to) {
    if (from > to) std::swap(from, to);
    const uint64_t span = static_cast<uint64_t>(to - from) + 1;
    if (span == 0) return from + static_cast<int64_t>((uint64_t(randi()) << 32) | randi());
    if (span <= 0xFFFFFFFFull) {
        // Rejection sampling keeps every value equally likely.
        const auto bound = static_cast<uint32_t>(span);
        // This is 2^32 modulo bound. For bound 6 it is 4: draws 0 to 3 are rejected and the
        // remaining count divides evenly by 6. A call can therefore use more than one draw.
        const uint32_t threshold = (0u - bound) % bound;
        for (;;) {
            uint32_t r = randi();
            if (r >= threshold) return from + static_cast<int64_t>(r % bound);
        }
    }
    const uint64_t r = (uint64_t(randi()) << 32) | randi();
    return from + static_cast<int64_t>(r % span);
}

double RandomNumberGenerator::randf_range(double from, double to) {
    return from + (to - from) * randf();
}

double RandomNumberGenerator::randfn(double mean, double deviation) {
    // Box-Muller; 1 - randf() is in (0, 1] so the logarithm is finite.
    const double u1 = 1.0 - randf();
    // Both draws are spent on one result and nothing is held over, so get_state captures
    // everything.
    const double u2 = randf();
    return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(TAU * u2);
}

}  // namespace engine
