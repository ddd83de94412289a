/*
 * Builds the jackhammer rider and the five states of its hop, and picks the state that follows a
 * rise. The cycle runs fall, landing, jump and back to fall; a knockback rejoins it through
 * after_rise_step(), which the jump state shares.
 */
#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"

#include "engine/audio/audio_library.h"
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_dead_state.h"
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_fall_state.h"
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_jump_state.h"
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_knockback_state.h"
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_landing_state.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

SnarvelJackHammer::SnarvelJackHammer() : GroundSnarvel("SnarvelJackHammer") {
    speed = 4000.0f;
    build_ground_parts({10, 20}, {14, 20}, SPRITE_SHEET, "audio/sfx/jack_hammer_dead");
    landing_sound = engine::AudioLibrary::get().load("audio/sfx/jack_hammer_landing");

    state_machine = create_child<BaseStateMachine>();
    fall_state = state_machine->create_child<SnarvelJackHammerFallState>();
    jump_state = state_machine->create_child<SnarvelJackHammerJumpState>();
    landing_state = state_machine->create_child<SnarvelJackHammerLandingState>();
    knockback_state = state_machine->create_child<SnarvelJackHammerKnockbackState>();
    dead_state = state_machine->create_child<SnarvelJackHammerDeadState>();
    // Starting in the fall lets a hammer placed above the floor come down and land before its
    // first hop.
    initial_state = fall_state;
}

SnarvelJackHammer::~SnarvelJackHammer() = default;

void SnarvelJackHammer::_enemy_ready() { flip_toward_hero(); }

void SnarvelJackHammer::_enemy_process(double) {
    // The flag is set only once a living hammer is on screen with a known hero; until then each
    // process call tries again.
    if (_faced_on_first_sight || is_dead || !player.get() || !is_on_screen()) return;
    _faced_on_first_sight = true;
    flip_toward_hero();
}

BaseState* SnarvelJackHammer::after_rise_step() {
    // Downward speed is tested before the floor: at velocity.y 12 the fall follows even on the
    // floor, at 0 on the floor the landing, and at -12 in the air the rise goes on.
    if (velocity.y > 0) return fall_state;
    return is_on_floor() ? landing_state : nullptr;
}

}  // namespace game
