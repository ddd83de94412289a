/*
 * Hands BaseLevel the names and id, then picks intro and loop music.
 */
#include "game/entities/world/levels/level_3.h"

namespace game {

Level3::Level3() : BaseLevel("level_3", SceneManager::Levels::Level3, "level3") {
    level_music_intro = "audio/music/level3_intro";
    level_music = "audio/music/level3_loop";
}

}  // namespace game
