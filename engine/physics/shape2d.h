#pragma once

#include <vector>

#include "engine/math/rect2.h"
#include "engine/math/vec2.h"
#include "engine/physics/convex_proxy.h"

namespace engine {

enum class ShapeType { RECTANGLE, CIRCLE, CAPSULE, SEGMENT, CONVEX_POLYGON };

// A collision shape in its own local space (pixels), centred on its origin except for
// segments and polygons, whose points are given directly. Value type: copy it freely.
class Shape2D {
public:
    // A polygon keeps at most this many points (more are dropped with a warning).
    static constexpr int MAX_POLYGON_POINTS = 14;

    // A 1 x 1 rectangle.
    Shape2D() = default;
    // A rectangle of `size` (width, height) centred on the origin.
    static Shape2D rectangle(Vec2 size);
    static Shape2D circle(real_t radius);
    // A vertical capsule of total `height` (caps included) and `radius`.
    static Shape2D capsule(real_t radius, real_t height);
    static Shape2D segment(Vec2 a, Vec2 b);
    // A convex polygon; concave input is replaced by its convex hull.
    static Shape2D convex_polygon(const std::vector<Vec2>& points);

    ShapeType type() const { return type_; }
    Vec2 size() const { return size_; }
    // Changes a rectangle's size (other shapes ignore it).
    void set_size(Vec2 size);
    real_t radius() const { return radius_; }
    real_t height() const { return height_; }
    Vec2 a() const { return a_; }
    Vec2 b() const { return b_; }
    const std::vector<Vec2>& points() const { return points_; }

    // The shape as the collision code uses it, in local space.
    const ConvexProxy& proxy() const { return proxy_; }
    Rect2 local_aabb() const { return proxy_.aabb(); }

private:
    void rebuild();

    ShapeType type_ = ShapeType::RECTANGLE;
    Vec2 size_{1, 1};
    real_t radius_ = 0;
    real_t height_ = 0;
    Vec2 a_, b_;
    std::vector<Vec2> points_;
    ConvexProxy proxy_ = make_unit_box();

    static ConvexProxy make_unit_box();
};

}  // namespace engine
