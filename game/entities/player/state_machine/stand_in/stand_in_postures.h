#pragma once

namespace game {

class PlayerStateMachine;

// Adds the stand-in plain-form postures the hero scene does not provide yet under `machine`:
// walk, jump, fall, landing, take damage and dead, each with its animation name. A posture
// whose node already exists is left alone, so adding again adds none.
void add_stand_in_postures(PlayerStateMachine& machine);

}  // namespace game
