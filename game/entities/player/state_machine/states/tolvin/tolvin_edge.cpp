/*
 * Holds the hero at an edge until a key or lost ground moves him on. input() covers the jump and
 * the form change, and physics_process() moves him and then leaves the other ways out to
 * settle_rules().
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_edge.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_rules.h"

namespace game {

TolvinEdge::TolvinEdge() : PlayerBaseState("TolvinEdge") { animation_name = "edge"; }

void TolvinEdge::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin Edge");
}

PlayerBaseState* TolvinEdge::input(const engine::InputEvent&) {
    if (!state_machine) return nullptr;
    if (held("jump")) return state_machine->tolvin_jump_state;
    // Asked of the machine directly; the null below keeps a second switch from being returned.
    if (pressed("form_toggle")) state_machine->change_state(state_machine->tolvin_to_mekk_state);
    return nullptr;
}

PlayerBaseState* TolvinEdge::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    player->velocity = player->velocity.move_toward({}, static_cast<float>(delta));
    player->move_and_slide();
    return tolvin_rules::settle_rules(*this);
}

}  // namespace game
