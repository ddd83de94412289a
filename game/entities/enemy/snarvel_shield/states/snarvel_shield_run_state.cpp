/*
 * Each physics step moves first and then picks the outcome from where that move left the shield:
 * fall, turn or give up.
 */
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_run_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_fall_state.h"

namespace game {

void SnarvelShieldRunState::enter(const engine::Variant&) {
    SnarvelShield& shield = owner();
    shield.is_agro = true;
    shield.sprite->play("run");
    move_direction = shield.facing();
}

BaseState* SnarvelShieldRunState::physics_process(double delta) {
    SnarvelShield& shield = owner();
    shield.move_forward(move_direction, delta);
    // Tested before the wall, so a shield that has just left a ledge falls without turning.
    if (!shield.is_on_floor()) return shield.fall_state;
    if (shield.wall_ahead()) move_direction = shield.turn_around();
    return shield.is_on_screen() ? nullptr : shield.idle_state;
}

}  // namespace game
