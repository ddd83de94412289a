#pragma once

#include <atomic>

namespace engine {

// What a player and the mixer thread share about one playing sound. The player writes the
// requests and parameters; the mixer writes the position and the end. All fields are atomics:
// neither side ever waits for the other.
struct AudioVoiceControl {
    // Linear gain of the voice (the player's volume).
    std::atomic<float> gain{1.0f};
    // Playback speed factor (the player's pitch scale).
    std::atomic<float> pitch{1.0f};
    // Bus index the voice plays into.
    std::atomic<int> bus{0};
    // Set by the player: the mixer drops the voice at its next pass.
    std::atomic<bool> stop_requested{false};
    // Set by the player while its node is paused: the voice holds its place, silent.
    std::atomic<bool> paused{false};
    // Set by the mixer when a non-looping voice reached its end.
    std::atomic<bool> finished{false};
    // Set by the mixer: seconds into the stream.
    std::atomic<double> position_sec{0.0};
};

}  // namespace engine
