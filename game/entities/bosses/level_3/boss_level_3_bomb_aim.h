#pragma once

#include "engine/math/vec2.h"

namespace game {

// Where the level-3 truck lobs a bomb from `start` so that it lands on a hero at `target`
// moving at `target_velocity`: on the road height `floor_y`, led by the hero's speed over the
// flight time (refined `lead_iterations` times, at least once), then carried on by
// `overshoot` px away from the bomb, since a bomb that lands still rolls a little on.
engine::Vec2 boss_3_bomb_aim_point(engine::Vec2 start, engine::Vec2 target, engine::Vec2 target_velocity, float floor_y,
                                   int lead_iterations, float overshoot, double gravity);

}  // namespace game
