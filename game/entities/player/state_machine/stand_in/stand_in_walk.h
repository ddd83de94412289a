#pragma once

#include "game/entities/player/state_machine/stand_in/stand_in_posture.h"

namespace game {

// Stand-in plain walk: moves with the tuning table's walking values; falls off edges, stops
// into idle, jumps on a press.
class StandInWalk : public StandInPosture {
public:
    explicit StandInWalk(std::string name) : StandInPosture(std::move(name), "Tolvin Walk") {}

    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
