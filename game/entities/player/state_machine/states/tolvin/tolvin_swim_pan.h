#pragma once

namespace game {

class PlayerBaseState;

// A swimming state held by a vertical room change: `need_move` is cleared when a pan up or
// down starts and set again when it ends; the velocity is left alone.
void listen_vertical_pans(PlayerBaseState* state, bool& need_move);
void stop_listen_vertical_pans(PlayerBaseState* state);

}  // namespace game
