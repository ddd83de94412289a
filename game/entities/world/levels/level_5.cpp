#include "game/entities/world/levels/level_5.h"

namespace game {

Level5::Level5() : BaseLevel("level_5", SceneManager::Levels::Level5, "level5") {}

}  // namespace game
