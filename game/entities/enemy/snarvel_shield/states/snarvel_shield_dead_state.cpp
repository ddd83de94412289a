/*
 * Clears `is_agro` first, then hands the hit's parameter unread to the shared corpse code with its
 * animation name.
 */
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_dead_state.h"

#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"

namespace game {

void SnarvelShieldDeadState::enter(const engine::Variant& params) {
    SnarvelShield& shield = owner();
    shield.is_agro = false;
    shield.enter_corpse("dead", params);
}

}  // namespace game
