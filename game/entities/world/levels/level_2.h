#pragma once

#include "game/entities/world/levels/base_level.h"

namespace game {

// The root of level 2.
class Level2 : public BaseLevel {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_2";

    Level2();
};

}  // namespace game
