#pragma once

#include <cstdint>

namespace engine {

// A seeded PCG32 generator. Every random draw of the game goes through one of these so that
// the same seed and the same inputs give the same run.
class RandomNumberGenerator {
public:
    explicit RandomNumberGenerator(uint64_t seed = 0) { set_seed(seed); }

    void set_seed(uint64_t seed);
    // Seeds from the operating system's random source (runs that need not be reproducible).
    void randomize();
    uint64_t get_seed() const { return seed_; }
    // The full generator state; restoring it replays the same sequence.
    uint64_t get_state() const { return state_; }
    void set_state(uint64_t state) { state_ = state; }

    // Uniform 32-bit value.
    uint32_t randi();
    // Uniform in [0, 1).
    double randf();
    // Uniform in [from, to] for integers (either order), [from, to) for reals.
    int64_t randi_range(int64_t from, int64_t to);
    double randf_range(double from, double to);
    // Normally distributed with the given mean and standard deviation.
    double randfn(double mean = 0.0, double deviation = 1.0);

private:
    uint64_t seed_ = 0;
    uint64_t state_ = 0;
    static constexpr uint64_t INCREMENT = 1442695040888963407ULL;
};

}  // namespace engine
