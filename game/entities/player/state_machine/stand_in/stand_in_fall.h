#pragma once

#include "game/entities/player/state_machine/stand_in/stand_in_posture.h"

namespace game {

// Stand-in plain fall: direct air control at walking speed; lands into walk (with input) or
// the landing.
class StandInFall : public StandInPosture {
public:
    explicit StandInFall(std::string name) : StandInPosture(std::move(name), "Tolvin Fall") {}

    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
