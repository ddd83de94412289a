#pragma once

#include "game/entities/world/levels/base_level.h"

namespace game {

// The root of level 5.
class Level5 : public BaseLevel {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_5";

    Level5();
};

}  // namespace game
