/*
 * Gives the hop its upward speed on entry, then moves the hammer forward until after_rise_step()
 * names the next state.
 */
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_jump_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"

namespace game {

void SnarvelJackHammerJumpState::enter(const engine::Variant& params) {
    SnarvelJackHammer& hammer = owner();
    move_direction = hammer.facing();
    // Up is negative: a parameter of 30 turns a vertical velocity of 0 into -30.
    hammer.velocity.y -= static_cast<float>(params.as_real());
    _finished_connection = hammer.sprite->animation_finished.connect(
        this, [this] { owner().sprite->play("jump"); }, engine::CONNECT_ONE_SHOT);
}

void SnarvelJackHammerJumpState::exit() {
    // A rise can end before the animation does; a handler left connected would then start "jump"
    // during a later state.
    owner().sprite->animation_finished.disconnect(_finished_connection);
    _finished_connection = 0;
}

BaseState* SnarvelJackHammerJumpState::physics_process(double delta) {
    SnarvelJackHammer& hammer = owner();
    hammer.move_forward(move_direction, delta);
    return hammer.after_rise_step();
}

}  // namespace game
