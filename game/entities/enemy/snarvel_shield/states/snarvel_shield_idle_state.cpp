/*
 * Splits the waiting in two: `process` looks for the hero and starts the charge, while
 * `physics_process` stands and then tests the floor.
 */
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_idle_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_fall_state.h"

namespace game {

void SnarvelShieldIdleState::enter(const engine::Variant&) {
    SnarvelShield& shield = owner();
    // Cleared here because the charge hands over to this state without clearing it itself.
    shield.is_agro = false;
    shield.sprite->play("idle");
}

BaseState* SnarvelShieldIdleState::process(double) {
    SnarvelShield& shield = owner();
    return shield.spot_player() ? shield.run_state : nullptr;
}

BaseState* SnarvelShieldIdleState::physics_process(double delta) {
    SnarvelShield& shield = owner();
    shield.stand(delta);
    return shield.is_on_floor() ? nullptr : shield.fall_state;
}

}  // namespace game
