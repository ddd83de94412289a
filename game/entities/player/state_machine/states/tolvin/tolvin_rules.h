#pragma once

namespace game {

class Player;
class PlayerBaseState;
class PlayerStateMachine;

// Rules several plain-form states share.
namespace tolvin_rules {

// The input rules of standing and walking: "up" or "jump" in water swims, "jump" on land jumps,
// otherwise "form_toggle" changes form at once (and names no state).
PlayerBaseState* ground_input(PlayerBaseState& state);
// The physics rules of landing and teetering: losing the ground falls, an unlocked "crouch"
// crouches, an unlocked direction walks.
PlayerBaseState* settle_rules(PlayerBaseState& state);
// The plain body rectangle, keeping the feet where they are (the camera does not jump).
void apply_plain_shape(PlayerStateMachine& machine);
// Whether a crouching hero may stand: no crouch ray hits and the standing box is free.
bool can_stand_up(PlayerStateMachine& machine);
// "jump" held (as `state` reads it) on land while crouched: the one-way platforms (layer 5) stop
// holding the hero and he moves 1 px down onto his way through. True when it happened.
bool drop_through(const PlayerBaseState& state, Player& hero);

}  // namespace tolvin_rules

}  // namespace game
