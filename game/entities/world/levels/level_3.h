#pragma once

#include "game/entities/world/levels/base_level.h"

namespace game {

// The root of level 3.
class Level3 : public BaseLevel {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_3";

    Level3();
};

}  // namespace game
