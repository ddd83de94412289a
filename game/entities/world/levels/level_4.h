#pragma once

#include "game/entities/world/levels/base_level.h"

namespace game {

// The root of level 4.
class Level4 : public BaseLevel {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_4";

    Level4();
};

}  // namespace game
