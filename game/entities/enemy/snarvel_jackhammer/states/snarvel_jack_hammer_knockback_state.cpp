/*
 * Starts the push through enter_knockback(), then applies only fall() in each step, without
 * move_forward(), so the hammer's own travel does not replace the push.
 */
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_knockback_state.h"

#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"

namespace game {

void SnarvelJackHammerKnockbackState::enter(const engine::Variant& params) { owner().enter_knockback("jump", params); }

BaseState* SnarvelJackHammerKnockbackState::physics_process(double delta) {
    SnarvelJackHammer& hammer = owner();
    hammer.fall(delta);
    return hammer.after_rise_step();
}

}  // namespace game
