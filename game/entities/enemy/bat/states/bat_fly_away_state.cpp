/*
 * Fixes a heading once on entry and follows it at each physics step; no step returns another
 * state, so the timer started on entry ends the flight.
 */
#include "game/entities/enemy/bat/states/bat_fly_away_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/bat/bat.h"

namespace game {

void BatFlyAwayState::enter(const engine::Variant&) {
    Bat& bat = owner();
    // Not normalised: both axes move at speed_retreat.
    _fly_direction = {static_cast<float>(bat.flip_dir), -1.0f};
    bat.sprite->play("attack");
    bat.free_after(Bat::FLY_AWAY_LIFETIME_SEC);
}

BaseState* BatFlyAwayState::physics_process(double delta) {
    Bat& bat = owner();
    // With speed_retreat at 40 the diagonal pace is 40 x 1.41, about 56.6.
    bat.move_per_step(bat.speed_retreat, _fly_direction, delta);
    return nullptr;
}

}  // namespace game
