/*
 * Steers the hero down through the air and chooses where the landing leads. input records jump
 * presses and may leave for a jump or flight; physics_process runs the two timers, moves the body
 * and then reads the floor. Camera signals switch need_move to hold him during a downward pan, and
 * exit must drop these connections and set the flag again.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_fall.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/mekk/mekk_rules.h"
#include "game/global/event_bus.h"

namespace game {

namespace {
const engine::Vec2 PAN_DOWN{0, 1};
}

MekkFall::MekkFall() : PlayerBaseState("MekkFall") { animation_name = "mekk_fall"; }

void MekkFall::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Mekk Fall");
    if (!player || !state_machine) return;
    EventBus& bus = EventBus::get();
    bus.camera_on_camera_start_tween.connect(this, [this](engine::Vec2 push) {
        if (push != PAN_DOWN) return;
        need_move = false;
        player->velocity = {};
    });
    bus.camera_on_camera_end_tween.connect(this, [this](engine::Vec2 push) {
        if (push != PAN_DOWN) return;
        player->velocity = {};
        need_move = true;
    });
    if (player->is_firing) play_animation("mekk_idle_fire");
    mekk_rules::aim_front(*this);
    if (state_machine->previous_state != state_machine->mekk_jump_state) coyote_timer = player->config.mekk_coyote_time;
    jump_buffer_timer = 0.0;
    // Both ways into the jump set this, so that exit leaves is_sprinting alone.
    sprint_survives_ = false;
}

void MekkFall::exit() {
    EventBus& bus = EventBus::get();
    bus.camera_on_camera_start_tween.disconnect_owner(this);
    bus.camera_on_camera_end_tween.disconnect_owner(this);
    need_move = true;
    if (player && !sprint_survives_) player->is_sprinting = false;
    PlayerBaseState::exit();
}

PlayerBaseState* MekkFall::input(const engine::InputEvent& event) {
    if (!player || !state_machine) return nullptr;
    if (mekk_rules::fire_press(event)) player->is_sprinting = false;
    if (pressed("jump") && !player->is_in_water) {
        // Remembered even when no jump is possible yet. With a buffer of 0.1 s, a landing 0.06 s
        // after the press jumps and one 0.12 s after it does not.
        jump_buffer_timer = player->config.mekk_jump_buffer_time;
        if (coyote_timer > 0 && player->jumps < 1) {
            sprint_survives_ = true;
            return state_machine->mekk_jump_state;
        }
    }
    if (mekk_rules::flight_allowed(*this, *player)) return state_machine->mekk_fly_state;
    mekk_rules::sprint_cancel(*player, event);
    return nullptr;
}

PlayerBaseState* MekkFall::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    play_animation(player->is_firing ? "mekk_idle_fire" : animation_name);
    // Both timers run on during a room change, although the body is held.
    coyote_timer -= delta;
    jump_buffer_timer -= delta;
    if (need_move) {
        const int move = player->get_movement_input();
        if (move != 0) player->flip(move > 0);
        // A sprint keeps its sideways speed; otherwise letting go of the direction stops him at
        // once, as move is then 0.
        if (!player->is_sprinting) player->velocity.x = static_cast<float>(move * player->current_movement_speed);
        player->move_and_slide();
    }
    if (!player->is_on_floor()) return nullptr;
    player->jumps = 0;
    play_sound(PlayerSoundController::PlayerSounds::MEKK_LANDING);
    // Tested before the other landings, so a buffered press wins over the sprint and a held
    // crouch.
    if (jump_buffer_timer > 0 && !player->is_in_water) {
        sprint_survives_ = true;
        return state_machine->mekk_jump_state;
    }
    if (player->is_sprinting) return state_machine->mekk_sprint_state;
    if (held("crouch")) return state_machine->mekk_crouch_state;
    return state_machine->mekk_landing_state;
}

}  // namespace game
