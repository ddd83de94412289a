#pragma once

#include "game/entities/world/levels/base_level.h"

namespace game {

// The test level's root: a map of several rooms for trying out the hero, rooms and camera hand-overs.
class TestLevel : public BaseLevel {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/test_level";

    TestLevel();
};

}  // namespace game
