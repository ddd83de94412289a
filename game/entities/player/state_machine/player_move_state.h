#pragma once

#include <string>

#include "engine/math/vec2.h"
#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// A state that walks: speed, acceleration and deceleration come from the hero's tuning table by
// key, with the form's prefix and, for the speed in water, its water variant when there is one.
//
// Until every plain-form posture has a class of its own, a bare PlayerMoveState node can stand
// in for one (`stand_in`): a plain walk, the shared jump (only its label), a fall, a landing, a knock-back with the hurt blink,
// and a death that drops the body's collisions. Postures with a class of their own keep NONE.
class PlayerMoveState : public PlayerBaseState {
public:
    enum class StandIn { NONE, WALK, JUMP, FALL, LANDING, TAKE_DAMAGE, DEAD };

    explicit PlayerMoveState(std::string name, StandIn stand_in = StandIn::NONE)
        : PlayerBaseState(std::move(name)), stand_in(stand_in) {}

    std::string move_speed_key = "movement_speed";
    std::string acceleration_key = "movement_acceleration";
    std::string deceleration_key = "movement_deceleration";
    const StandIn stand_in;
    // How long a stand-in knock-back runs before the hero may move again.
    static constexpr double TAKE_DAMAGE_SEC = 0.25;
    static constexpr double TAKE_DAMAGE_BLINK_SEC = 1.0;
    static constexpr double TAKE_DAMAGE_BRAKE = 300.0;

    double get_move_speed() const;
    double get_acceleration() const;
    double get_deceleration() const;
    // Moves vx toward the movement input times the speed (or toward 0 without input), faces
    // the input, then slide-moves the body.
    void apply_movement(double delta);

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    PlayerBaseState* stand_in_step(double delta);
    void enter_dead();

    // The knock-back and death velocity the stand-in keeps and gives the body each step.
    engine::Vec2 _velocity;
    double _timer = 0.0;
};

}  // namespace game
