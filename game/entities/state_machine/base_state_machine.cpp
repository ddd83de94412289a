/*
 * Runs one state at a time: each step goes to the current state, and a state it returns goes
 * through change_state(), which orders exit, switch and entry.
 */
#include "game/entities/state_machine/base_state_machine.h"

#include "game/entities/state_machine/base_state.h"

namespace game {

BaseState* BaseStateMachine::change_state(BaseState* state, const engine::Variant& params) {
    if (!state || state == current_state) return nullptr;
    if (current_state) {
        previous_state = current_state;
        // The old state still reads as current while it leaves.
        current_state->exit();
    }
    // Set before enter(), so that is_enter_actual() holds inside the entry and a nested
    // change_state() leaves this state, not the old one.
    current_state = state;
    state->init(this, root);
    state->mark_entered();
    state->enter(params);
    return state;
}

void BaseStateMachine::process(double delta) {
    if (!current_state) return;
    if (BaseState* next = current_state->process(delta)) change_state(next);
}

void BaseStateMachine::physics_process(double delta) {
    if (!current_state) return;
    if (BaseState* next = current_state->physics_process(delta)) change_state(next);
}

}  // namespace game
