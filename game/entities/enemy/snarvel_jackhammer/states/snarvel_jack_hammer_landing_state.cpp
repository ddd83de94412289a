/*
 * Plays the landing animation and sound, then sends the hammer into its next hop on the following
 * physics step.
 */
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_landing_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_jump_state.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

void SnarvelJackHammerLandingState::enter(const engine::Variant&) {
    SnarvelJackHammer& hammer = owner();
    hammer.sprite->play("landing");
    SnarvelJackHammer::play_clip(hammer.landing_sound);
}

BaseState* SnarvelJackHammerLandingState::physics_process(double) {
    SnarvelJackHammer& hammer = owner();
    // The state is changed directly because a returned state carries no parameter, and the jump
    // needs jump_force. Returning nullptr then asks for no second change.
    hammer.state_machine->change_state(hammer.jump_state, engine::Variant(hammer.jump_force));
    return nullptr;
}

}  // namespace game
