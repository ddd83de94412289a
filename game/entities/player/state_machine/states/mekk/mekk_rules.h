#pragma once

#include <string>

#include "engine/math/vec2.h"
#include "game/global/global.h"

namespace engine {
class InputEvent;
}

namespace game {

class Player;
class PlayerBaseState;

// Rules several armoured-form states share: the shot press, the turn, the steel wheel, the
// aim and its firing poses, the take-off test, the sprint cancel and the wheel's dust.
namespace mekk_rules {

// A press of "fire" (key repeats do not count): emits on_player_weapon_fire and says so. The
// weapon controller decides whether a shot leaves.
bool fire_press(const engine::InputEvent& event);
// The weapon selected now, as the weapon controller keeps it in the player record.
Global::WeaponType current_weapon();
// The hero stands on spikes with the steel wheel fitted.
bool on_steel_spikes(const Player& hero);
// The state's animation name, with "_steel" while on spikes with the steel wheel.
std::string used_name(const PlayerBaseState& state, const Player& hero);
// A move opposite to the facing: the hero has to turn first.
bool wants_turn(const Player& hero);
// The aim straight ahead: the front muzzle, (facing, 0).
void aim_front(PlayerBaseState& state);
// The standing pose: "_fire_up" with the up muzzle while "up" is held (never with the bomb),
// "_fire" while firing, else `used` itself, each aimed ahead. True when it aims up.
bool aim_and_pose(PlayerBaseState& state, const std::string& used);
// Whether a "fly" press (as `state` reads it) may take off now: cool-down over, energy above
// the flight cost, out of water, the flight upgrade complete.
bool flight_allowed(const PlayerBaseState& state, const Player& hero);
// In the air: a shot, a fresh press of either direction, or letting go of the facing one ends
// the sprint.
void sprint_cancel(Player& hero, const engine::InputEvent& event);
// A puff of dust at the wheel, mirrored when the hero faces left.
void spawn_dust(const Player& hero);

}  // namespace mekk_rules

}  // namespace game
