/*
 * Passes level 5's identity to BaseLevel and picks its intro and loop music.
 */
#include "game/entities/world/levels/level_5.h"

namespace game {

Level5::Level5() : BaseLevel("level_5", SceneManager::Levels::Level5, "level5") {
    level_music_intro = "audio/music/level5_intro";
    level_music = "audio/music/level5_loop";
}

}  // namespace game
