/*
 * Starts the hop with the velocity passed on entry and falls each physics step; once on the floor,
 * landed_state() picks run or idle.
 */
#include "game/entities/enemy/grobb_scooter/states/grobb_scooter_knockback_state.h"

#include "game/entities/enemy/grobb_scooter/grobb_scooter.h"

namespace game {

void GrobbScooterKnockbackState::enter(const engine::Variant& params) { owner().velocity = params.as_vec2(); }

BaseState* GrobbScooterKnockbackState::physics_process(double delta) {
    GrobbScooter& scooter = owner();
    scooter.fall(delta);
    return scooter.is_on_floor() ? scooter.landed_state() : nullptr;
}

}  // namespace game
