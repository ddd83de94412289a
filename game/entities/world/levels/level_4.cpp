/*
 * Passes level 4's identity to BaseLevel and picks its intro and loop music.
 */
#include "game/entities/world/levels/level_4.h"

namespace game {

Level4::Level4() : BaseLevel("level_4", SceneManager::Levels::Level4, "level4") {
    level_music_intro = "audio/music/level4_intro";
    level_music = "audio/music/level4_loop";
}

}  // namespace game
