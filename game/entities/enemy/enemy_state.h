#pragma once

#include <cassert>
#include <string>

#include "game/entities/state_machine/base_state.h"

namespace game {

// A state of an enemy kind on the state machine. It reaches its enemy as the kind's own
// class through owner(), valid from the first entry on (the machine hands `root` over then).
template <class Owner>
class EnemyState : public BaseState {
public:
    explicit EnemyState(std::string name) : BaseState(std::move(name)) {}

    Owner& owner() const {
        assert(root && "the state has not been entered yet");
        return *static_cast<Owner*>(root);
    }
};

}  // namespace game
