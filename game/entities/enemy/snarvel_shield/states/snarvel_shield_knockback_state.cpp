/*
 * Both outcomes of the physics step name a next state, so this one never outlasts its first step.
 * The floor test follows `fall`, so it judges the step just made.
 */
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_knockback_state.h"

#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_fall_state.h"

namespace game {

void SnarvelShieldKnockbackState::enter(const engine::Variant& params) { owner().enter_knockback("fall", params); }

BaseState* SnarvelShieldKnockbackState::physics_process(double delta) {
    SnarvelShield& shield = owner();
    shield.fall(delta);
    return shield.is_on_floor() ? shield.landed_state() : shield.fall_state;
}

}  // namespace game
