#include "game/entities/player/state_machine/states/tolvin/tolvin_idle.h"

#include "game/entities/player/player.h"

namespace game {

TolvinIdle::TolvinIdle() : PlayerMoveState("TolvinIdle") { animation_name = "idle"; }

void TolvinIdle::enter(const engine::Variant& params) {
    PlayerMoveState::enter(params);
    set_debug_state_label("Tolvin Idle");
}

PlayerBaseState* TolvinIdle::physics_process(double delta) {
    if (!player) return nullptr;
    player->velocity.x = static_cast<float>(player->my_move_toward(player->velocity.x, 0.0, get_deceleration() * delta));
    player->move_and_slide();
    return nullptr;
}

}  // namespace game
