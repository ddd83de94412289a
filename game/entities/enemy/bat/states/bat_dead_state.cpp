#include "game/entities/enemy/bat/states/bat_dead_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/bat/bat.h"

namespace game {

void BatDeadState::enter(const engine::Variant& params) {
    Bat& bat = owner();
    bat.face_player();
    bat.sprite->play("dead");
    // Unlike other kinds the body keeps its mask: the corpse lands on the floor below it.
    bat.set_dead(true);
    bat.free_detection_area();
    bat.become_corpse(params);
}

}  // namespace game
