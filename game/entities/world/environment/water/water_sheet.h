#pragma once

namespace game {

// The sprite sheet of the water pieces and its animations.
inline constexpr const char* WATER_SHEET = "sprites/levels/water";
inline constexpr const char* WATER_SPLASH_ANIMATION = "splash";
inline constexpr const char* WATER_BUBBLE_ANIMATION = "bubble";
inline constexpr const char* SUBMARINE_ANIMATION = "submarine";

}  // namespace game
