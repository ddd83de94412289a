#include "game/entities/enemy/throw_to_target.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/physics/rigid_body_2d.h"
#include "game/global/global.h"

namespace game {

namespace {
// The gravity used when the project gives none.
constexpr double FALLBACK_GRAVITY = 980.0;
// Horizontal distances (px) between which the apex rises from the near arc to the far one.
constexpr double NEAR_DISTANCE = 5.0;
constexpr double FAR_DISTANCE = 200.0;

struct Lob {
    double vy;
    double flight_time;
};

Lob lob(engine::Vec2 start, engine::Vec2 target, double gravity, ArcHeights heights) {
    MEKKANAUT_ASSERT(heights.near > 0.0 && heights.far > 0.0, "a lob rises above its ends");
    const double g = gravity > 0.0 ? gravity : FALLBACK_GRAVITY;
    const double dx = std::abs(static_cast<double>(target.x - start.x));
    const double t = std::clamp((dx - NEAR_DISTANCE) / (FAR_DISTANCE - NEAR_DISTANCE), 0.0, 1.0);
    const double arc = heights.near + (heights.far - heights.near) * t;
    const double apex_y = std::min(start.y, target.y) - arc;
    const double vy = -std::sqrt(2.0 * g * std::max(start.y - apex_y, 0.0));
    // The apex is at least `heights.near` above the start, so the flight never takes no time.
    return {vy, -vy / g + std::sqrt(2.0 * std::max(target.y - apex_y, 0.0) / g)};
}

}  // namespace

engine::Vec2 ballistic_launch_velocity(engine::Vec2 start, engine::Vec2 target, double gravity, ArcHeights heights) {
    const Lob arc = lob(start, target, gravity, heights);
    const double vx = (target.x - start.x) / arc.flight_time;
    return {static_cast<float>(vx), static_cast<float>(arc.vy)};
}

double ballistic_flight_time(engine::Vec2 start, engine::Vec2 target, double gravity, ArcHeights heights) {
    return lob(start, target, gravity, heights).flight_time;
}

void throw_to_target(engine::RigidBody2D& body, engine::Vec2 target, ArcHeights heights) {
    const Global* global = Global::instance();
    const double gravity = global ? global->gravity * body.gravity_scale : FALLBACK_GRAVITY;
    body.set_linear_velocity(ballistic_launch_velocity(body.global_position(), target, gravity, heights));
}

}  // namespace game
