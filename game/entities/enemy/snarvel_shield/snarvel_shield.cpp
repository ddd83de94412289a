/*
 * Assembles the shield bearer: body parts, the sound of a hit and five states under one state
 * machine. The constructor only wires these together; how it moves and charges is left to the base
 * class and the states.
 */
#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"

#include "engine/audio/audio_library.h"
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_dead_state.h"
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_fall_state.h"
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_idle_state.h"
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_knockback_state.h"
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_run_state.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

SnarvelShield::SnarvelShield() : ChargingSnarvel("SnarvelShield") {
    build_ground_parts({12, 16}, {16, 16}, SPRITE_SHEET, "audio/sfx/shield_dead");
    // Shots ring on the shield.
    hurt_sound = engine::AudioLibrary::get().load("audio/sfx/shield_hit");

    // The machine has to exist before the states, since each is created as its child. The child
    // nodes belong to the machine, and the members assigned here are plain links to them.
    state_machine = create_child<BaseStateMachine>();
    idle_state = state_machine->create_child<SnarvelShieldIdleState>();
    run_state = state_machine->create_child<SnarvelShieldRunState>();
    fall_state = state_machine->create_child<SnarvelShieldFallState>();
    knockback_state = state_machine->create_child<SnarvelShieldKnockbackState>();
    dead_state = state_machine->create_child<SnarvelShieldDeadState>();
    // It begins in idle, unlike the jackhammer, which begins in its fall.
    initial_state = idle_state;
}

SnarvelShield::~SnarvelShield() = default;

}  // namespace game
