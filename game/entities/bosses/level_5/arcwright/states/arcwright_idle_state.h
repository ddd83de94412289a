#pragma once

#include "game/entities/bosses/level_5/arcwright/states/arcwright_state.h"

namespace game {

// Arcwright stands where he is.
class ArcwrightIdleState : public ArcwrightState {
public:
    ArcwrightIdleState() : ArcwrightState("Idle") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
