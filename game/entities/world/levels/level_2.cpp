/*
 * Gives the base level its names, its id and two music tracks.
 */
#include "game/entities/world/levels/level_2.h"

namespace game {

Level2::Level2() : BaseLevel("level_2", SceneManager::Levels::Level2, "level2") {
    level_music_intro = "audio/music/level2_intro";
    level_music = "audio/music/level2_loop";
}

}  // namespace game
