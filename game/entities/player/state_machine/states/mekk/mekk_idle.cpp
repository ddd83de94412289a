/*
 * Each physics step first tests for a change of state, then lets pose() choose the animation, then
 * brakes and moves the hero. pose() works in two modes: the aimed pose, during which idle_timer
 * counts up, and a special idle, marked by _special_playing, which ends when the animator stops or
 * something cuts in. used_animation_name is the base of the ordinary poses and is set on entry
 * before any of them plays. Starting a special idle saves the sprite offset; stopping,
 * interrupting and leaving the state all put it back.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_idle.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/animation_player.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/player/player.h"
#include "game/entities/player/speech_bubble.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/mekk/mekk_rules.h"
#include "game/global/service_locator.h"

namespace game {

MekkIdle::MekkIdle() : PlayerBaseState("MekkIdle") { animation_name = "mekk_idle"; }

void MekkIdle::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Mekk Idle");
    idle_timer = 0.0;
    _special_playing = false;
    if (!player) return;
    player->is_sprinting = false;
    mekk_rules::aim_front(*this);
    // The steel wheel is chosen once, on entry.
    used_animation_name = mekk_rules::used_name(*this, *player);
    mekk_rules::aim_and_pose(*this, used_animation_name);
}

void MekkIdle::exit() {
    used_animation_name = animation_name;
    if (player) player->is_firing = false;
    // A special idle was started straight on the animator, so the plain idle replaces it the same
    // way. The sprite offset follows afterwards, which makes the saved value the last one written
    // here.
    if (_special_playing) {
        _special_playing = false;
        if (player && player->animator && player->animator->has_animation(animation_name)) {
            player->animator->play(animation_name);
        }
    }
    _restore_sprite_offset();
    if (player && player->speech_bubble) player->speech_bubble->hide();
    idle_timer = 0.0;
    PlayerBaseState::exit();
}

PlayerBaseState* MekkIdle::input(const engine::InputEvent& event) {
    mekk_rules::fire_press(event);
    if (!state_machine) return nullptr;
    if (pressed("jump")) return state_machine->mekk_jump_state;
    // The jump is returned for the caller to enter, but the form change is made on the spot, so
    // nullptr follows it.
    if (pressed("form_toggle")) state_machine->change_state(state_machine->mekk_to_tolvin_state);
    return nullptr;
}

PlayerBaseState* MekkIdle::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    const int move = player->get_movement_input();
    if (unlocked() && held("crouch") && player->is_on_floor()) return state_machine->mekk_crouch_state;
    if (mekk_rules::wants_turn(*player)) return state_machine->mekk_walk_turn_state;
    if (move != 0) {
        // Tried before the walk test, because a held direction would pass that one too and the
        // sprint would never be reached.
        if (PlayerBaseState* sprint = state_machine->try_sprint(move)) return sprint;
    }
    // Exactly 0.5 still stands; 0.6 to either side walks.
    if (unlocked() && std::abs(player->current_input_vector.x) > 0.5f) return state_machine->mekk_walk_state;
    pose(delta);
    // The step is deceleration times delta and stops at zero without overshooting: at 600 and 1/60
    // s it is 10, so a speed of 25 becomes 15, 5, 0.
    player->velocity =
        player->velocity.move_toward({}, static_cast<float>(player->config.mekk_movement_deceleration * delta));
    player->move_and_slide();
    if (!player->is_on_floor()) return state_machine->mekk_fall_state;
    return nullptr;
}

void MekkIdle::pose(double delta) {
    // Aiming up or firing: the firing pose at once.
    if ((held("up") && mekk_rules::current_weapon() != Global::WeaponType::BOMB) || player->is_firing) {
        _interrupt_special_idle();
        idle_timer = 0.0;
        mekk_rules::aim_and_pose(*this, used_animation_name);
        return;
    }
    if (_special_playing) {
        // This branch returns before aim_and_pose, so after a cut it has to start the ordinary
        // pose itself.
        if (_should_suppress_special_idle()) {
            _interrupt_special_idle();
            idle_timer = 0.0;
            play_animation(used_animation_name);
        } else if (!player->animator || !player->animator->is_playing()) {
            _stop_special_idle();
        }
        return;
    }
    mekk_rules::aim_and_pose(*this, used_animation_name);
    if (_should_suppress_special_idle()) {
        idle_timer = 0.0;
        return;
    }
    // Reached only in undisturbed steps; at 60 steps a second the default wait of 6 s takes about
    // 360 of them.
    idle_timer += delta;
    // Never on the steel wheel: the special idles are drawn on the plain wheel.
    if (idle_timer >= special_idle_wait_time && used_animation_name == animation_name) _start_special_idle();
}

// Without a dialog system only the input lock counts.
bool MekkIdle::_should_suppress_special_idle() const {
    const DialogSystem* dialogs = ServiceLocator::dialog_system_instance();
    return !unlocked() || (dialogs && dialogs->is_active());
}

void MekkIdle::_start_special_idle() {
    // Reset before the checks, so a missing animator or animation costs a whole new wait instead
    // of a retry on each step.
    idle_timer = 0.0;
    if (!player->animator) return;
    const char* special = _pick_special_idle();
    if (!player->animator->has_animation(special)) return;
    if (player->sprite) {
        _saved_sprite_offset = player->sprite->offset();
        _sprite_offset_saved = true;
    }
    _special_playing = true;
    _last_special = special;
    player->animator->play(special);
    // Played past play_animation: the idle has to be started again afterwards.
    current_animation_name.clear();
}

// Leaves out the name played last. The first time all three are candidates; after "mekk_idle_go"
// the list is hello and race, and the index is drawn from 0 to 1. Without a scene tree the first
// candidate is taken.
const char* MekkIdle::_pick_special_idle() {
    const char* choices[SPECIAL_IDLE_ANIMATIONS.size()];
    size_t count = 0;
    for (const char* name : SPECIAL_IDLE_ANIMATIONS) {
        if (name != _last_special) choices[count++] = name;
    }
    engine::SceneTree* tree = get_tree();
    const auto pick = tree ? tree->rng().randi_range(0, static_cast<int64_t>(count) - 1) : 0;
    return choices[pick];
}

void MekkIdle::_stop_special_idle() {
    _special_playing = false;
    _restore_sprite_offset();
    if (player->speech_bubble) player->speech_bubble->hide();
    idle_timer = 0.0;
    play_animation(used_animation_name);
}

// Unlike _stop_special_idle(), starts no animation and leaves idle_timer alone: the caller does
// both.
void MekkIdle::_interrupt_special_idle() {
    if (!_special_playing) return;
    _special_playing = false;
    _restore_sprite_offset();
    if (player->speech_bubble) player->speech_bubble->hide();
}

// The flag makes a second call harmless and keeps a stay without a special idle from overwriting
// the offset with a value that was not saved.
void MekkIdle::_restore_sprite_offset() {
    if (!_sprite_offset_saved) return;
    _sprite_offset_saved = false;
    if (player && player->sprite) player->sprite->set_offset(_saved_sprite_offset);
}

}  // namespace game
