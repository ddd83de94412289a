#pragma once

#include "engine/math/vec2.h"

namespace engine {
class RigidBody2D;
}  // namespace engine

namespace game {

// How high a lob rises above the higher of its two ends (px): `near` for a target up to 5 px
// away to the side, rising evenly to `far` for one 200 px away or more. Both above 0.
struct ArcHeights {
    double near;
    double far;
};
// The enemies' bombs and grenades.
inline constexpr ArcHeights ENEMY_ARC{20.0, 70.0};

// The ballistic lob of the thrown bombs: the launch velocity that carries a body from `start`
// over an apex `arc` above the higher end to `target` under `gravity` (px/s^2, y down; 0 or
// less means 980).
engine::Vec2 ballistic_launch_velocity(engine::Vec2 start, engine::Vec2 target, double gravity,
                                       ArcHeights arc = ENEMY_ARC);
// The time that lob takes from `start` to `target` (seconds).
double ballistic_flight_time(engine::Vec2 start, engine::Vec2 target, double gravity, ArcHeights arc = ENEMY_ARC);

// Gives `body` the launch velocity from where it is now onto `target`, under the project's
// gravity (the gravity the physics world applies to it).
void throw_to_target(engine::RigidBody2D& body, engine::Vec2 target, ArcHeights arc = ENEMY_ARC);

}  // namespace game
