/*
 * Fills the state machine with the plain-form postures it lacks, one child node each. The node
 * name decides whether a posture is already there, and the animation name is set on the new child.
 */
#include "game/entities/player/state_machine/stand_in/stand_in_postures.h"

#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/stand_in/stand_in_dead.h"
#include "game/entities/player/state_machine/stand_in/stand_in_fall.h"
#include "game/entities/player/state_machine/stand_in/stand_in_jump.h"
#include "game/entities/player/state_machine/stand_in/stand_in_landing.h"
#include "game/entities/player/state_machine/stand_in/stand_in_take_damage.h"
#include "game/entities/player/state_machine/stand_in/stand_in_walk.h"

namespace game {

namespace {
template <class Posture>
void add(PlayerStateMachine& machine, const char* name, const char* animation) {
    // An existing node of that name wins whatever its class: with a "TolvinWalk" in the scene, no
    // StandInWalk is made and its animation name stays untouched.
    if (machine.get_node_or_null(name)) return;
    machine.create_child<Posture>(name)->animation_name = animation;
}
}  // namespace

void add_stand_in_postures(PlayerStateMachine& machine) {
    add<StandInWalk>(machine, "TolvinWalk", "walk");
    add<StandInFall>(machine, "TolvinFall", "fall");
    add<StandInLanding>(machine, "TolvinLanding", "landing");
    add<StandInTakeDamage>(machine, "TolvinTakeDamage", "take_damage");
    add<StandInDead>(machine, "TolvinDead", "dead");
    add<StandInJump>(machine, "TolvinJump", "jump");
}

}  // namespace game
