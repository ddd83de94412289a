/*
 * Gives hero states their shared entry and exit sequence and the helpers that reach the animator,
 * the event bus, the input and the sounds through the hero and the machine. The pointers set by
 * init must be in place before enter, since without a hero no animation starts and without a
 * machine the action reads are false. Each state remembers the animation, muzzle and aim it last
 * set, which suppresses repeats during one stay and is wiped by exit.
 */
#include "game/entities/player/state_machine/player_base_state.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/animation_player.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"

namespace game {

PlayerBaseState::PlayerBaseState(std::string name) : engine::Node(std::move(name)) {
    // The machine drives the steps; the node itself has no callbacks of its own.
    set_process(false);
    set_physics_process(false);
}

PlayerBaseState::~PlayerBaseState() = default;

void PlayerBaseState::init(Player* hero, PlayerStateMachine* machine) {
    player = hero;
    state_machine = machine;
}

// The hook runs first, so it can still choose animation_name for this entry. If it has already
// started that same animation, the call below does nothing; if it started a different one, the
// entry animation replaces it.
void PlayerBaseState::enter(const engine::Variant& params) {
    _on_enter(params);
    if (!animation_name.empty()) play_animation(animation_name);
}

// Listening ends before the hook, so a handler attached for this stay is gone by then, while the
// hook can still read the remembered animation and muzzle. Clearing these afterwards lets the next
// entry play the same animation and announce the same muzzle again.
void PlayerBaseState::exit() {
    stop_listen_animation_finished();
    _on_exit();
    current_animation_name.clear();
    current_fire_point = nullptr;
    current_fire_direciton = {};
}

void PlayerBaseState::_on_enter(const engine::Variant&) {}
void PlayerBaseState::_on_exit() {}
PlayerBaseState* PlayerBaseState::input(const engine::InputEvent&) { return nullptr; }
PlayerBaseState* PlayerBaseState::process(double) { return nullptr; }
PlayerBaseState* PlayerBaseState::physics_process(double) { return nullptr; }

void PlayerBaseState::listen_animation_finished(AnimationFinishedHandler handler) {
    if (!handler) return;
    // Stored before the connection check: a second call while connected only swaps the handler, so
    // one notice never runs two of them.
    _animation_finished_handler = std::move(handler);
    engine::AnimationPlayer* animator = player ? player->animator : nullptr;
    if (!animator || _animation_finished_connection != 0) return;
    _animation_finished_connection = animator->animation_finished.connect(this, [this](const std::string& name) {
        if (_animation_finished_handler) {
            // The handler may change state and so detach itself: call a copy.
            const AnimationFinishedHandler handler_copy = _animation_finished_handler;
            handler_copy(name);
        }
    });
}

void PlayerBaseState::stop_listen_animation_finished() {
    if (_animation_finished_connection != 0 && player && player->animator) {
        player->animator->animation_finished.disconnect(_animation_finished_connection);
    }
    // Zero means not connected. It is reset even when the hero or animator is gone, so a later
    // listen can connect anew.
    _animation_finished_connection = 0;
    _animation_finished_handler = nullptr;
}

bool PlayerBaseState::is_animation_finish_actual(const std::string& finished_name,
                                                 const std::string& expected_name) const {
    if (!state_machine || state_machine->current_state != this) return false;
    // With animation_name "land" and no expected name, a notice for "run" is refused and one for
    // "land" is accepted.
    const std::string& expected = expected_name.empty() ? animation_name : expected_name;
    return expected.empty() || expected == finished_name;
}

void PlayerBaseState::set_debug_state_label(const std::string& text) const {
    if (player) player->set_debug_state_label(text);
}

void PlayerBaseState::play_animation(const std::string& name) {
    // The comparison is with this state's own record, not with what the animator is playing, so an
    // animation that has ended is not restarted by the same name before exit.
    if (name.empty() || name == current_animation_name || !player) return;
    engine::AnimationPlayer* animator = player->animator;
    if (!animator || !animator->has_animation(name)) {
        engine::warning("Animation not found: {}", name);
        return;
    }
    // Recorded only once the animation is known to exist; a missing one is looked up, and warned
    // about, on each call.
    current_animation_name = name;
    animator->play(name);
}

// Both notices carry the new pair, so a listener never gets a new muzzle with an old aim. When
// both values change, the event is sent twice with equal arguments; when neither does, nothing is
// sent, so calling this every step is cheap.
void PlayerBaseState::change_fire_point(engine::Node2D* fire_point, engine::Vec2 fire_direction) {
    EventBus& bus = EventBus::get();
    if (fire_point != current_fire_point) {
        current_fire_point = fire_point;
        bus.on_player_weapon_fire_point_changed.emit(fire_point, fire_direction);
    }
    if (fire_direction != current_fire_direciton) {
        current_fire_direciton = fire_direction;
        bus.on_player_weapon_fire_point_changed.emit(fire_point, fire_direction);
    }
}

engine::Variant PlayerBaseState::param(const engine::Variant& params, const char* key,
                                       const engine::Variant& fallback) {
    const auto* dict = params.get_if<engine::Dictionary>();
    return dict ? dict->get(key, fallback) : fallback;
}

bool PlayerBaseState::held(const char* action) const {
    const engine::Input* input = state_machine ? state_machine->input() : nullptr;
    return input && input->is_action_pressed(action);
}

bool PlayerBaseState::pressed(const char* action) const {
    const engine::Input* input = state_machine ? state_machine->input() : nullptr;
    return input && input->is_action_just_pressed(action);
}

bool PlayerBaseState::released(const char* action) const {
    const engine::Input* input = state_machine ? state_machine->input() : nullptr;
    return input && input->is_action_just_released(action);
}

bool PlayerBaseState::unlocked() {
    const auto* global = Global::instance();
    // Without a Global there is no lock to consult, and input counts as unlocked.
    return !global || !global->input_locked();
}

void PlayerBaseState::play_sound(PlayerSoundController::PlayerSounds sound) const {
    if (player && player->sound_controller) player->sound_controller->play_sound(sound);
}

}  // namespace game
