#pragma once

#include <cmath>

#include "engine/core/weak_ref.h"
#include "engine/math/vec2.h"

namespace engine {

class CollisionObject2D;

// One collision of a moving body: where it touched, the surface normal (pointing out of the
// obstacle), how far it travelled and what motion was left, and what it hit.
struct KinematicCollision2D {
    // Contact point in world pixels.
    Vec2 position;
    Vec2 normal;
    // Motion done before the contact (recovery included) and motion left over.
    Vec2 travel;
    Vec2 remainder;
    // Velocity (px/s) of the obstacle's surface: moving platforms, rigid bodies.
    Vec2 collider_velocity;
    // Overlap depth at the first overlapping position (pixels).
    real_t depth = 0;
    WeakRef<CollisionObject2D> collider;
    // Index of the obstacle's enabled shape, or the tile's cell index for tile maps.
    int collider_shape_index = -1;

    // Angle (radians) between the normal and `up_direction`.
    real_t get_angle(Vec2 up_direction = Vec2::UP) const {
        return std::acos(std::clamp(normal.dot(up_direction), real_t(-1), real_t(1)));
    }
};

}  // namespace engine
