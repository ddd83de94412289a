#include "game/entities/player/state_machine/states/tolvin/tolvin_idle.h"

#include <cmath>

#include "engine/render/animation_player.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_rules.h"
#include "game/global/service_locator.h"

namespace game {

TolvinIdle::TolvinIdle() : PlayerBaseState("TolvinIdle") { animation_name = "idle"; }

void TolvinIdle::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin Idle");
    _timer = 0.0;
    _showing = IdleAnimation::IDLE;
}

PlayerBaseState* TolvinIdle::input(const engine::InputEvent&) { return tolvin_rules::ground_input(*this); }

void TolvinIdle::show(IdleAnimation animation) {
    static constexpr const char* NAMES[] = {"idle", "afraid", "calculate"};
    _showing = animation;
    play_animation(NAMES[static_cast<int>(animation)]);
}

PlayerBaseState* TolvinIdle::process(double delta) {
    const DialogSystem* dialogs = ServiceLocator::dialog_system_instance();
    if (!unlocked() || (dialogs && dialogs->is_active())) {
        if (_showing != IdleAnimation::IDLE) show(IdleAnimation::IDLE);
        _timer = 0.0;
        return nullptr;
    }
    _timer += delta;
    if (_timer <= time_to_wait) return nullptr;
    _timer = 0.0;
    if (_showing == IdleAnimation::IDLE) {
        _random = _random * 1664525u + 1013904223u;
        show((_random >> 16) % 2 == 0 ? IdleAnimation::AFRAID : IdleAnimation::CALCULATE);
    } else {
        show(IdleAnimation::IDLE);
    }
    return nullptr;
}

PlayerBaseState* TolvinIdle::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    player->velocity = player->velocity.move_toward({}, static_cast<float>(player->config.tolvin_movement_deceleration * delta));
    player->move_and_slide();
    if (unlocked() && held("crouch") && player->is_on_floor()) return state_machine->tolvin_crouch_state;
    if (unlocked() && std::abs(player->current_input_vector.x) > 0.5f) return state_machine->tolvin_walk_state;
    if (state_machine->edge_check()) return state_machine->tolvin_edge_state;
    if (!player->is_on_floor()) return state_machine->tolvin_fall_state;
    return nullptr;
}

}  // namespace game
