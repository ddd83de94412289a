#pragma once

#include <cstdint>
#include <string>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"

namespace game {

class BaseStateMachine;

// One state of a character's BaseStateMachine. Concrete states derive from it and override
// the entry, exit and step operations; an entry that runs over time starts a coroutine with
// run_task(), copies enter_id first and stops after any wait at which is_enter_actual() fails.
class BaseState : public engine::Node {
public:
    explicit BaseState(std::string name = "BaseState") : engine::Node(std::move(name)) {}

    // The owning character; states cast it to their owner's class.
    engine::Node* root = nullptr;
    // The machine that last entered this state.
    BaseStateMachine* state_machine = nullptr;
    // How many times the state has been entered; raised right before each entry.
    int64_t enter_id = 0;

    // Emitted by the state itself when a timed action its owner waits for has finished.
    engine::Signal<> change_state_done;

    void init(BaseStateMachine* machine, engine::Node* owner) {
        state_machine = machine;
        root = owner;
    }
    void mark_entered() { ++enter_id; }
    // True only while entry `id` is the latest one and this state is still the active one.
    bool is_enter_actual(int64_t id) const;

    // `params` is whatever the caller passed to change_state (a knock-back vector, a jump
    // force, a dictionary of options), null by default.
    virtual void enter(const engine::Variant& params);
    virtual void exit() {}
    // Per-frame and per-physics-step work; a returned state is the next one.
    virtual BaseState* process(double delta);
    virtual BaseState* physics_process(double delta);
};

}  // namespace game
