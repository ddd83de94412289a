/*
 * Neutral defaults for a state, plus the test by which a waiting entry learns that it is outdated.
 */
#include "game/entities/state_machine/base_state.h"

#include "game/entities/state_machine/base_state_machine.h"

namespace game {

bool BaseState::is_enter_actual(int64_t id) const {
    // Leaving a state does not change its id, so the machine's current state is compared too.
    return enter_id == id && state_machine && state_machine->current_state == this;
}

void BaseState::enter(const engine::Variant&) {}

BaseState* BaseState::process(double) { return nullptr; }

BaseState* BaseState::physics_process(double) { return nullptr; }

}  // namespace game
