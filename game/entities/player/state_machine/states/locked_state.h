#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// Scripted control: input is locked while the hero is in this state, he stops, and he only
// falls (until he lands, or all along when entered with "falls"). Only outside calls leave it.
class LockedState : public PlayerBaseState {
public:
    LockedState() : PlayerBaseState("Locked") {}

    bool _falls = false;

    // No animation and no debug label: the caller shows what it wants.
    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
