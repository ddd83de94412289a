/*
 * Waits with no input or physics handling of its own, until the dialog_finished signal connected
 * on entry changes the state to idle.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_phone_call.h"

#include "engine/core/signal.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/event_bus.h"

namespace game {

MekkPhoneCall::MekkPhoneCall() : PlayerBaseState("MekkPhoneCall") { animation_name = "mekk_phone_call"; }

void MekkPhoneCall::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Mekk Phone Call");
    EventBus::get().dialog_finished.connect(
        this, [this] { if (state_machine) state_machine->change_state(state_machine->mekk_idle_state); },
        engine::CONNECT_ONE_SHOT);
}

void MekkPhoneCall::exit() {
    // Needed when he leaves before the dialog ends: the connection would otherwise still pull him
    // into idle later.
    EventBus::get().dialog_finished.disconnect_owner(this);
    PlayerBaseState::exit();
}

}  // namespace game
