#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The armoured form standing at a save phone while its dialog runs: he neither moves nor
// shoots; the end of the dialog hands him back to idle.
class MekkPhoneCall : public PlayerBaseState {
public:
    MekkPhoneCall();

    void enter(const engine::Variant& params) override;
    void exit() override;
};

}  // namespace game
