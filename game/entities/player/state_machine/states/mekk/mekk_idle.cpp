#include "game/entities/player/state_machine/states/mekk/mekk_idle.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"

namespace game {

MekkIdle::MekkIdle() : PlayerMoveState("MekkIdle") { animation_name = "mekk_idle"; }

void MekkIdle::enter(const engine::Variant& params) {
    PlayerMoveState::enter(params);
    set_debug_state_label("Mekk Idle");
}

PlayerBaseState* MekkIdle::input(const engine::InputEvent&) {
    if (state_machine && pressed("form_toggle")) state_machine->change_state(state_machine->mekk_to_tolvin_state);
    return nullptr;
}

PlayerBaseState* MekkIdle::physics_process(double delta) {
    if (!player) return nullptr;
    player->velocity.x = static_cast<float>(player->my_move_toward(player->velocity.x, 0.0, get_deceleration() * delta));
    player->move_and_slide();
    return nullptr;
}

}  // namespace game
