#include "game/entities/world/levels/level_3.h"

namespace game {

Level3::Level3() : BaseLevel("level_3", SceneManager::Levels::Level3, "level3") {}

}  // namespace game
