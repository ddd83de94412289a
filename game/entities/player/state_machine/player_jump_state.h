#pragma once

#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "game/entities/player/state_machine/player_move_state.h"

namespace game {

// The jump shared by both forms: the kick on entry (unless a jump is already counted), one more
// kick while airborne jumps remain, the short hop on release, landing into walk or idle and the
// hold during an upward (or, armoured, downward) camera pan.
class PlayerJumpState : public PlayerMoveState {
public:
    explicit PlayerJumpState(std::string name) : PlayerMoveState(std::move(name)) {}

    bool need_move = true;

    void _on_enter(const engine::Variant& params) override;
    void _on_exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;

    // The form's own additions to the two steps.
    virtual PlayerBaseState* _custom_input(const engine::InputEvent& event);
    virtual void _custom_physics_process(double delta);

    void _on_camera_start_tween(engine::Vec2 push_vector);
    void _on_camera_end_tween(engine::Vec2 push_vector);

protected:
    double jump_force() const;
    double jump_release_force() const;

private:
    bool holds_for_pan(engine::Vec2 push_vector) const;

    engine::ConnectionId _pan_start_connection = 0;
    engine::ConnectionId _pan_end_connection = 0;
};

}  // namespace game
