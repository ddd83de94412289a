#pragma once

#include "engine/math/vec2.h"

namespace engine {
class RigidBody2D;
}  // namespace engine

namespace game {

// The ballistic lob of the thrown bombs: the launch velocity that carries a body from `start`
// over an apex to `target` under `gravity` (px/s^2, y down; 0 or less means 980). The apex
// lies 20 px above the higher of the two points for a target up to 5 px away, rising evenly
// to 70 px for one 200 px away or more.
engine::Vec2 ballistic_launch_velocity(engine::Vec2 start, engine::Vec2 target, double gravity);
// The time that lob takes from `start` to `target` (seconds).
double ballistic_flight_time(engine::Vec2 start, engine::Vec2 target, double gravity);

// Gives `body` the launch velocity from where it is now onto `target`, under the project's
// gravity (the gravity the physics world applies to it).
void throw_to_target(engine::RigidBody2D& body, engine::Vec2 target);

}  // namespace game
