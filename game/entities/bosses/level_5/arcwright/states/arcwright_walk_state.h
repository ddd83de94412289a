#pragma once

#include "game/entities/bosses/level_5/arcwright/states/arcwright_state.h"

namespace game {

// Arcwright walks toward his walk_target_x, speeding up to walk_speed; on arrival he stands on
// the target, reports change_state_done and holds still until he is sent elsewhere.
class ArcwrightWalkState : public ArcwrightState {
public:
    ArcwrightWalkState() : ArcwrightState("Walk") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;
    bool has_arrived() const { return arrived_; }

private:
    bool arrived_ = false;
};

}  // namespace game
