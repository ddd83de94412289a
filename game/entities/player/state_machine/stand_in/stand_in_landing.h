#pragma once

#include "game/entities/player/state_machine/stand_in/stand_in_posture.h"

namespace game {

// Stand-in plain landing: brakes on the floor until its animation ends (then idle), walks on
// input, jumps on a press, falls when the floor goes.
class StandInLanding : public StandInPosture {
public:
    explicit StandInLanding(std::string name) : StandInPosture(std::move(name), "Tolvin Landing") {}

    void enter(const engine::Variant& params) override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
