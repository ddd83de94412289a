/*
 * Stores an outline and builds the inherited shape from it; replacing the outline goes through
 * set_shape, which notifies the owner.
 */
#include "engine/physics/collision_polygon_2d.h"

namespace engine {

CollisionPolygon2D::CollisionPolygon2D(std::string name, std::vector<Vec2> outline)
    : CollisionShape2D(std::move(name)) {
    set_polygon(std::move(outline));
}

void CollisionPolygon2D::set_polygon(std::vector<Vec2> outline) {
    outline_ = std::move(outline);
    set_shape(Shape2D::polygon(outline_));
}

}  // namespace engine
