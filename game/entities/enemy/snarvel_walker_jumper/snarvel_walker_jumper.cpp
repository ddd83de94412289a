/*
 * Assembles the walker: body parts and the extra pit ray, then a state machine with its five
 * states as children. The states reach one another through the links stored here, so each link has
 * to be set before a state can switch to it.
 */
#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"

#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_dead_state.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_idle_state.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_jump_state.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_knockback_state.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_run_state.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

SnarvelWalkerJumper::SnarvelWalkerJumper() : ChargingSnarvel("SnarvelWalkerJumper") {
    build_ground_parts({10, 16}, {14, 16}, SPRITE_SHEET, "audio/sfx/walker_jumper_dead");
    build_pit_ray();

    state_machine = create_child<BaseStateMachine>();
    idle_state = state_machine->create_child<SnarvelWalkerJumperIdleState>();
    run_state = state_machine->create_child<SnarvelWalkerJumperRunState>();
    // Also serves as the fall, entered with an impulse of 0, so there is no separate fall state.
    jump_state = state_machine->create_child<SnarvelWalkerJumperJumpState>();
    knockback_state = state_machine->create_child<SnarvelWalkerJumperKnockbackState>();
    dead_state = state_machine->create_child<SnarvelWalkerJumperDeadState>();
    // Names the state to begin in; idle is the one that waits for the hero.
    initial_state = idle_state;
}

SnarvelWalkerJumper::~SnarvelWalkerJumper() = default;

}  // namespace game
