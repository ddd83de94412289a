/*
 * Links a state's movement flag to the camera tween signals. Both connections use the state as
 * their owner, so stopping removes them by that key, and the lambdas hold a reference to the
 * caller's flag, which therefore has to outlive the connections.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_swim_pan.h"

#include "engine/math/vec2.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/global/event_bus.h"

namespace game {

namespace {
// Exact comparison: a sideways push such as (1, 0) matches neither value and leaves the flag as it
// was.
bool vertical(engine::Vec2 push) { return push == engine::Vec2(0, 1) || push == engine::Vec2(0, -1); }
}  // namespace

void listen_vertical_pans(PlayerBaseState* state, bool& need_move) {
    auto* bus = EventBus::instance();
    if (!bus) return;
    bus->camera_on_camera_start_tween.connect(state, [&need_move](engine::Vec2 push) {
        if (vertical(push)) need_move = false;
    });
    bus->camera_on_camera_end_tween.connect(state, [&need_move](engine::Vec2 push) {
        if (vertical(push)) need_move = true;
    });
}

void stop_listen_vertical_pans(PlayerBaseState* state) {
    if (auto* bus = EventBus::instance()) {
        bus->camera_on_camera_start_tween.disconnect_owner(state);
        bus->camera_on_camera_end_tween.disconnect_owner(state);
    }
}

}  // namespace game
