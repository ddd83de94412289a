#include "game/entities/player/state_machine/states/mekk/mekk_turn.h"

#include "engine/render/animation_player.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/mekk/mekk_rules.h"

namespace game {

MekkWalkTurn::MekkWalkTurn() : PlayerBaseState("MekkWalkTurn") {}

void MekkWalkTurn::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Mekk Turn");
    if (!player) return;
    // The node has no animation name of its own, so the end of either turn counts.
    listen_animation_finished([this](const std::string& finished) {
        if (is_animation_finish_actual(finished)) on_turn_finished();
    });
    const bool steel = mekk_rules::on_steel_spikes(*player);
    const char* turn = TURN_ANIMATIONS[(player->facing() > 0 ? 0 : 2) + (steel ? 1 : 0)];
    if (player->animator && player->animator->has_animation(turn)) {
        // Straight on the animator: a turn right after another starts over.
        current_animation_name = turn;
        player->animator->play(turn);
    }
    if (player->get_movement_input() != 0 && !player->is_in_water) {
        play_sound(PlayerSoundController::PlayerSounds::WHEEL_DUST);
    }
    player->is_firing = false;
}

PlayerBaseState* MekkWalkTurn::input(const engine::InputEvent& event) {
    mekk_rules::fire_press(event);
    return state_machine && pressed("jump") ? state_machine->mekk_jump_state : nullptr;
}

PlayerBaseState* MekkWalkTurn::physics_process(double) {
    if (!player || !state_machine) return nullptr;
    if (!player->is_on_floor()) return state_machine->mekk_fall_state;
    // No braking: a turn out of a sprint slides on at sprint speed.
    player->move_and_slide();
    return nullptr;
}

void MekkWalkTurn::on_turn_finished() {
    const int move = player->get_movement_input();
    if (move == 0) {
        state_machine->change_state(state_machine->mekk_idle_state);
        return;
    }
    if (!player->is_in_water) mekk_rules::spawn_dust(*player);
    PlayerBaseState* sprint = state_machine->try_sprint(move);
    state_machine->change_state(sprint ? sprint : state_machine->mekk_walk_state);
}

}  // namespace game
