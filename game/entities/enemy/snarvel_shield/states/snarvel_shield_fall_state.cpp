/*
 * Carries the shield forward through the air on a direction read once at entry, so the path stays
 * fixed, and asks `landed_state()` what follows in the step that finds floor.
 */
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_fall_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"

namespace game {

void SnarvelShieldFallState::enter(const engine::Variant&) {
    SnarvelShield& shield = owner();
    shield.sprite->play("fall");
    move_direction = shield.facing();
}

BaseState* SnarvelShieldFallState::physics_process(double delta) {
    SnarvelShield& shield = owner();
    shield.move_forward(move_direction, delta);
    return shield.is_on_floor() ? shield.landed_state() : nullptr;
}

}  // namespace game
