#pragma once

#include "game/entities/enemy/enemy.h"

namespace game {

// Stand-in: a training dummy to shoot at until the levels have their own enemies in reach. A
// real enemy on the enemy base (tag "enemy_root" on its detection area, hit flash, death),
// that stands still, never touches the hero and never counts as a kill.
class TargetDummy : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "stand_in/target_dummy";
    static constexpr const char* SPRITE_SHEET = "sprites/stand_in/target_dummy";

    TargetDummy();
};

}  // namespace game
