#include "game/entities/player/state_machine/stand_in/stand_in_fall.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"

namespace game {

PlayerBaseState* StandInFall::physics_process(double) {
    if (!player || !state_machine) return nullptr;
    // Air control is direct: the hero turns and moves at walking speed at once.
    const int move = player->get_movement_input();
    if (move != 0) player->flip(move > 0);
    player->velocity.x = static_cast<float>(move * player->current_movement_speed);
    player->move_and_slide();
    if (!player->is_on_floor()) return nullptr;
    player->jumps = 0;
    return move != 0 ? state_machine->tolvin_walk_state : state_machine->tolvin_landing_state;
}

}  // namespace game
