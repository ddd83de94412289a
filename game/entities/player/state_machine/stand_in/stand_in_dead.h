#pragma once

#include "engine/math/vec2.h"
#include "game/entities/player/state_machine/stand_in/stand_in_posture.h"

namespace game {

// Stand-in plain death: the hero leaves his groups, drops every collision and falls with the
// hit's push; the room camera stops following him.
class StandInDead : public StandInPosture {
public:
    explicit StandInDead(std::string name) : StandInPosture(std::move(name), "Tolvin Dead") {}

    void enter(const engine::Variant& params) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    engine::Vec2 _velocity;
};

}  // namespace game
