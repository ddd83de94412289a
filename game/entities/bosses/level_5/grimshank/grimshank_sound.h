#pragma once

#include <string>

namespace game {

// Plays the effect at `path` once through the sound service (the props and robots of the last
// fight name their sounds by path); an empty path is silence.
void play_grimshank_sound(const std::string& path);

}  // namespace game
