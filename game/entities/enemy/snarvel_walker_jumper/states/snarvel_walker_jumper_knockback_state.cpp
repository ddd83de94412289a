/*
 * Uses `fall` and not `move_forward` in its step, so the charge does not steer during the throw;
 * null keeps the state going until there is floor.
 */
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_knockback_state.h"

#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"

namespace game {

void SnarvelWalkerJumperKnockbackState::enter(const engine::Variant& params) { owner().enter_knockback("jump", params); }

BaseState* SnarvelWalkerJumperKnockbackState::physics_process(double delta) {
    SnarvelWalkerJumper& walker = owner();
    walker.fall(delta);
    return walker.is_on_floor() ? walker.landed_state() : nullptr;
}

}  // namespace game
