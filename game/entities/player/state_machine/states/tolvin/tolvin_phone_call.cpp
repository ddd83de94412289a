/*
 * Waits for the dialog to end and then asks for idle; the wait begins in enter() and is dropped in
 * exit().
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_phone_call.h"

#include "engine/core/signal.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/event_bus.h"

namespace game {

TolvinPhoneCall::TolvinPhoneCall() : PlayerBaseState("TolvinPhoneCall") { animation_name = "phone_call"; }

void TolvinPhoneCall::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin Phone Call");
    if (auto* bus = EventBus::instance()) {
        bus->dialog_finished.connect(
            this, [this] { if (state_machine) state_machine->change_state(state_machine->tolvin_idle_state); },
            engine::CONNECT_ONE_SHOT);
    }
}

void TolvinPhoneCall::exit() {
    // If he is taken out of the call early, the connection is still waiting, and the end of a
    // later dialog would pull him into idle from another state.
    if (auto* bus = EventBus::instance()) bus->dialog_finished.disconnect_owner(this);
    PlayerBaseState::exit();
}

}  // namespace game
