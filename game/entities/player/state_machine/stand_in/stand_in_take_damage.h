#pragma once

#include "engine/math/vec2.h"
#include "game/entities/player/state_machine/stand_in/stand_in_posture.h"

namespace game {

// Stand-in plain knock-back: the hit's push braked and pulled down by gravity for
// DURATION_SEC with input locked and the hurt blink, then fall, walk or idle.
class StandInTakeDamage : public StandInPosture {
public:
    static constexpr double DURATION_SEC = 0.25;
    static constexpr double BLINK_SEC = 1.0;
    // Horizontal braking of the push, px/s^2.
    static constexpr double BRAKE = 300.0;

    explicit StandInTakeDamage(std::string name) : StandInPosture(std::move(name), "Tolvin Take Damage") {}

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* physics_process(double delta) override;

private:
    engine::Vec2 _velocity;
    double _timer = 0.0;
};

}  // namespace game
