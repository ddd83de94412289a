#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {

// The CRT filter's looks. OFF shows the canvas with plain nearest-neighbour scaling; the other
// modes draw it through the CRT shader with the current parameters.
enum class CrtMode { OFF, SCANLINES, GRILLE, TUBE };

// The six parameters of the CRT shader, set from outside (the game keeps one preset per mode).
// By name:
//   "scanline_strength"  0..1  darkening between the canvas's pixel rows
//   "grille_strength"    0..1  aperture-grille colour mask over output columns
//   "curvature"          0..~0.3  barrel distortion of the picture (0 = flat)
//   "vignette_strength"  0..1  darkening toward the edges
//   "bloom_amount"       0..1  glow of bright pixels into their neighbours
//   "brightness"         multiplier applied last (about 1 to 1.3 makes up for the darkening)
// The shader also receives "game_resolution", the canvas size (256x224).
struct CrtParameters {
    float scanline_strength = 0.0f;
    float grille_strength = 0.0f;
    float curvature = 0.0f;
    float vignette_strength = 0.0f;
    float bloom_amount = 0.0f;
    float brightness = 1.0f;

    static constexpr std::array<std::string_view, 6> NAMES = {
        "scanline_strength", "grille_strength", "curvature", "vignette_strength", "bloom_amount", "brightness"};

    // Sets a parameter by name; false for an unknown name or a value that is not finite.
    bool set(std::string_view name, float value);
    std::optional<float> get(std::string_view name) const;
};

}  // namespace engine
