/*
 * Clears the charge flag, so landed_state() no longer names the run, then passes the hit's
 * parameter to enter_corpse().
 */
#include "game/entities/enemy/grobb_scooter/states/grobb_scooter_dead_state.h"

#include "game/entities/enemy/grobb_scooter/grobb_scooter.h"

namespace game {

void GrobbScooterDeadState::enter(const engine::Variant& params) {
    GrobbScooter& scooter = owner();
    scooter.is_agro = false;
    scooter.enter_corpse(nullptr, params);
}

}  // namespace game
