#pragma once

namespace engine {

// Decibels of a linear amplitude factor: 20 * log10(linear); -inf dB for 0 (and below).
float linear_to_db(float linear);
// Linear amplitude factor of a level in decibels: 10^(db / 20); -6.0206 dB gives 0.5.
float db_to_linear(float db);

}  // namespace engine
