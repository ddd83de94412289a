#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/variant.h"

namespace game {

class BaseState;

// The small state machine of enemies and bosses. It does nothing by itself: the owner sets
// `root`, makes the first change of state when it becomes ready, and calls process() and
// physics_process() from its own frame and physics callbacks. The states are nodes of the
// same character, so they live exactly as long as the machine.
class BaseStateMachine : public engine::Node {
public:
    explicit BaseStateMachine(std::string name = "StateMachine") : engine::Node(std::move(name)) {}

    // The owning character, handed to every state entered.
    engine::Node* root = nullptr;
    // The active state. An owner may set it to null so that the next change_state() to the
    // state that just finished enters it afresh (without its exit).
    BaseState* current_state = nullptr;
    // The state left at the last change that had an active state.
    BaseState* previous_state = nullptr;

    // Leaves the active state and enters `state`; returns it, or null when `state` is null or
    // already active (then nothing happens). An entry that waits returns control here at its
    // first wait; an entry that itself changes state leaves `current_state` at that newer one.
    BaseState* change_state(BaseState* state, const engine::Variant& params = {});
    // The active state's step; a state it returns is entered without parameters.
    void process(double delta);
    void physics_process(double delta);
};

}  // namespace game
