/*
 * Holds the hero in the landing animation until a listener sets _animation_finished, which lets
 * the next physics step choose where he goes. Losing the floor or holding "crouch" is tested
 * before that flag and so does not wait for it. The input handler can leave early too.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_landing.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/mekk/mekk_rules.h"

namespace game {

MekkLanding::MekkLanding() : PlayerBaseState("MekkLanding") { animation_name = "mekk_landing"; }

void MekkLanding::enter(const engine::Variant& params) {
    listen_animation_finished([this](const std::string& finished) {
        // Only a flag is set here; the change itself is made in physics_process, where floor and
        // speed are looked at together.
        if (is_animation_finish_actual(finished)) _animation_finished = true;
    });
    PlayerBaseState::enter(params);
    set_debug_state_label("Mekk Landing");
    if (!player) return;
    player->jumps = 0;
    player->is_firing = false;
    if (mekk_rules::on_steel_spikes(*player)) play_sound(PlayerSoundController::PlayerSounds::MEKK_STEEL_WHEEL);
}

void MekkLanding::exit() {
    // Cleared on the way out, otherwise the next landing would end on its first step.
    _animation_finished = false;
    PlayerBaseState::exit();
}

PlayerBaseState* MekkLanding::input(const engine::InputEvent& event) {
    mekk_rules::fire_press(event);
    if (!player || !state_machine) return nullptr;
    if (pressed("jump")) return state_machine->mekk_jump_state;
    if (player->is_on_floor() && held("crouch")) return state_machine->mekk_crouch_state;
    if (player->is_on_floor() && pressed("form_toggle")) return state_machine->mekk_to_tolvin_state;
    return nullptr;
}

PlayerBaseState* MekkLanding::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    if (!player->is_on_floor()) return state_machine->mekk_fall_state;
    if (held("crouch")) return state_machine->mekk_crouch_state;
    if (_animation_finished) {
        const int move = player->get_movement_input();
        // The sprint comes first, since the walk at the end takes whatever is left. Idle needs
        // both no direction and no sideways speed: with no key held and velocity.x at 40 he goes
        // to the walk state.
        if (PlayerBaseState* sprint = state_machine->try_sprint(move)) return sprint;
        if (move == 0 && player->velocity.x == 0) return state_machine->mekk_idle_state;
        return state_machine->mekk_walk_state;
    }
    // Hardly any braking: the landing keeps its slide.
    player->velocity = player->velocity.move_toward({}, static_cast<float>(delta));
    // The braking step is delta itself, about one unit of speed per second: 200 is still about 199
    // after a full second.
    player->move_and_slide();
    return nullptr;
}

}  // namespace game
