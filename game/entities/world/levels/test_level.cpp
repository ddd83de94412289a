/*
 * Hands BaseLevel the test level's name and its scene manager entry, Levels::Test.
 */
#include "game/entities/world/levels/test_level.h"

namespace game {

TestLevel::TestLevel() : BaseLevel("test_level", SceneManager::Levels::Test, "test_level") {}

}  // namespace game
