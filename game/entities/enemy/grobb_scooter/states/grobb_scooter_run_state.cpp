/*
 * Fixes the direction on entry, then moves each physics step until he is off screen.
 */
#include "game/entities/enemy/grobb_scooter/states/grobb_scooter_run_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/grobb_scooter/grobb_scooter.h"

namespace game {

void GrobbScooterRunState::enter(const engine::Variant&) {
    GrobbScooter& scooter = owner();
    scooter.is_agro = true;
    scooter.sprite->play("run");
    move_direction = scooter.facing();
}

BaseState* GrobbScooterRunState::physics_process(double delta) {
    GrobbScooter& scooter = owner();
    scooter.move_forward(move_direction, delta);
    // Tested after the move, so a wall just hit counts at once; the new direction applies from the
    // next step.
    if (scooter.blocked(move_direction)) move_direction = scooter.turn_around();
    return scooter.is_on_screen() ? nullptr : scooter.idle_state;
}

}  // namespace game
