#pragma once

#include <array>

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The armoured form turning round on its wheel: the turn animation plays (its end faces the
// hero the other way) while he keeps the speed he had; then he rolls on the new way, sprints
// when a double tap is waiting, or stands. He can shoot and jump meanwhile.
class MekkWalkTurn : public PlayerBaseState {
public:
    // Facing right he turns left and the other way round; "_steel" on spikes with the steel wheel.
    static constexpr std::array<const char*, 4> TURN_ANIMATIONS = {"mekk_turn_left", "mekk_turn_left_steel",
                                                                   "mekk_turn_right", "mekk_turn_right_steel"};

    MekkWalkTurn();

    void enter(const engine::Variant& params) override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    void on_turn_finished();
};

}  // namespace game
