#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The plain form standing at a save phone while its dialog runs; the end of the dialog hands
// him back to idle. He does not move meanwhile.
class TolvinPhoneCall : public PlayerBaseState {
public:
    TolvinPhoneCall();

    void enter(const engine::Variant& params) override;
    void exit() override;
};

}  // namespace game
