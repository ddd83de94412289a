#pragma once

#include <string>

namespace game {

// The clip at `path` played once through the sound service; an empty path or no service is silence.
void play_arcwright_sound(const std::string& path);

}  // namespace game
