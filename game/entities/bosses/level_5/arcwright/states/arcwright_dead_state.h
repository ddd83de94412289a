#pragma once

#include "game/entities/bosses/level_5/arcwright/states/arcwright_state.h"

namespace game {

// Arcwright thrown up and backward at his death; the body's own step lets him fall.
class ArcwrightDeadState : public ArcwrightState {
public:
    ArcwrightDeadState() : ArcwrightState("Dead") {}

    void enter(const engine::Variant& params) override;
};

}  // namespace game
