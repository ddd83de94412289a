#include "game/entities/world/levels/level_2.h"

namespace game {

Level2::Level2() : BaseLevel("level_2", SceneManager::Levels::Level2, "level2") {}

}  // namespace game
