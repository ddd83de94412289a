/*
 * Carries the pistol enemy through a hop or a fall: enter() sets animation, heading and upward
 * push once, then each physics step moves him on and asks whether he has landed.
 */
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_jump_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/crudgeon_pistol/crudgeon_pistol.h"

namespace game {

void CrudgeonPistolJumpState::enter(const engine::Variant& params) {
    CrudgeonPistol& pistol = owner();
    pistol.sprite->play("jump");
    move_direction = pistol.flip_dir();
    // Up is negative y, so a force of 0 leaves his falling speed untouched.
    pistol.velocity.y -= static_cast<float>(params.as_real());
}

BaseState* CrudgeonPistolJumpState::physics_process(double delta) {
    CrudgeonPistol& pistol = owner();
    pistol.move_forward(move_direction, delta);
    return pistol.is_on_floor() ? pistol.landed_state() : nullptr;
}

}  // namespace game
