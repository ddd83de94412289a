/*
 * Converts amplitude factors to decibels and back; the negated comparison also sends NaN to minus
 * infinity.
 */
#include "engine/audio/audio_math.h"

#include <cmath>
#include <limits>

namespace engine {

float linear_to_db(float linear) {
    if (!(linear > 0.0f)) return -std::numeric_limits<float>::infinity();
    return 20.0f * std::log10(linear);
}

float db_to_linear(float db) { return std::pow(10.0f, db / 20.0f); }

}  // namespace engine
