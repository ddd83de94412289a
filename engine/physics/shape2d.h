#pragma once

#include <span>
#include <vector>

#include "engine/math/rect2.h"
#include "engine/math/vec2.h"
#include "engine/physics/convex_proxy.h"

namespace engine {

enum class ShapeType { RECTANGLE, CIRCLE, CAPSULE, SEGMENT, CONVEX_POLYGON, CONCAVE_POLYGON };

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
    // A solid polygon of any simple outline (either winding): a convex outline is a convex
    // polygon; a concave one collides as the convex pieces it is cut into, so bodies rest in
    // its notches. Outlines above MAX_OUTLINE_POINTS points are cut short with a warning.
    static Shape2D polygon(const std::vector<Vec2>& outline);
    static constexpr int MAX_OUTLINE_POINTS = 256;

    ShapeType type() const { return type_; }
    Vec2 size() const { return size_; }
    // Changes a rectangle's size (other shapes ignore it).
    void set_size(Vec2 size);
    real_t radius() const { return radius_; }
    real_t height() const { return height_; }
    Vec2 a() const { return a_; }
    Vec2 b() const { return b_; }
    const std::vector<Vec2>& points() const { return points_; }

    // The shape as one convex proxy in local space: a concave polygon gives its convex hull
    // here (shape queries and casts with it as the moving shape use that).
    const ConvexProxy& proxy() const { return proxy_; }
    // The convex pieces bodies and areas collide with: the proxy alone, or a concave
    // polygon's pieces.
    std::span<const ConvexProxy> parts() const;
    // A concave polygon's outline (points() holds it too).
    bool is_concave() const { return type_ == ShapeType::CONCAVE_POLYGON; }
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
    std::vector<ConvexProxy> pieces_;

    static ConvexProxy make_unit_box();
};

}  // namespace engine
