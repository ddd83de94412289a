#pragma once

#include <vector>

#include "engine/physics/collision_shape_2d.h"

namespace engine {

// A collision shape given as an outline in this node's own coordinates (maps give polygon
// objects so): convex or concave, see Shape2D::polygon. Water bodies, girders, odd rocks.
class CollisionPolygon2D : public CollisionShape2D {
public:
    explicit CollisionPolygon2D(std::string name = "CollisionPolygon2D", std::vector<Vec2> outline = {});

    const std::vector<Vec2>& polygon() const { return outline_; }
    // Replaces the outline; fewer than three points leave a point-sized shape.
    void set_polygon(std::vector<Vec2> outline);

private:
    std::vector<Vec2> outline_;
};

}  // namespace engine
