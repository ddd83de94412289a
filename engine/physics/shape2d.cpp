#include "engine/physics/shape2d.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/math/geometry_2d.h"

namespace engine {

ConvexProxy Shape2D::make_unit_box() {
    ConvexProxy p;
    p.add({-0.5f, -0.5f});
    p.add({0.5f, -0.5f});
    p.add({0.5f, 0.5f});
    p.add({-0.5f, 0.5f});
    return p;
}

Shape2D Shape2D::rectangle(Vec2 size) {
    Shape2D s;
    s.type_ = ShapeType::RECTANGLE;
    s.size_ = size.abs();
    s.rebuild();
    return s;
}

Shape2D Shape2D::circle(real_t radius) {
    Shape2D s;
    s.type_ = ShapeType::CIRCLE;
    s.radius_ = std::abs(radius);
    s.rebuild();
    return s;
}

Shape2D Shape2D::capsule(real_t radius, real_t height) {
    Shape2D s;
    s.type_ = ShapeType::CAPSULE;
    s.radius_ = std::abs(radius);
    // The height cannot be less than the two caps together: radius 5 with height 6 is stored as
    // height 10, which is a circle.
    s.height_ = std::max(std::abs(height), s.radius_ * 2);
    s.rebuild();
    return s;
}

Shape2D Shape2D::segment(Vec2 a, Vec2 b) {
    Shape2D s;
    s.type_ = ShapeType::SEGMENT;
    s.a_ = a;
    s.b_ = b;
    s.rebuild();
    return s;
}

Shape2D Shape2D::convex_polygon(const std::vector<Vec2>& points) {
    Shape2D s;
    s.type_ = ShapeType::CONVEX_POLYGON;
    std::vector<Vec2> pts = points;
    if (static_cast<int>(pts.size()) > MAX_POLYGON_POINTS) {
        warning("convex polygon: {} points given, only the first {} are kept", pts.size(),
                MAX_POLYGON_POINTS);
        pts.resize(MAX_POLYGON_POINTS);
    }
    // An empty list becomes a single point at the origin, so the proxy has at least one point.
    if (pts.empty()) pts.push_back({0, 0});
    std::vector<Vec2> hull = convex_hull(pts);
    s.points_ = std::move(hull);
    s.rebuild();
    return s;
}

Shape2D Shape2D::polygon(const std::vector<Vec2>& outline) {
    std::vector<Vec2> pts = outline;
    if (static_cast<int>(pts.size()) > MAX_OUTLINE_POINTS) {
        warning("polygon: {} points given, only the first {} are kept", pts.size(), MAX_OUTLINE_POINTS);
        pts.resize(MAX_OUTLINE_POINTS);
    }
    // A convex outline with too many points for one proxy is not sent this way, as
    // convex_polygon() would drop the excess; it is cut into pieces instead.
    if (pts.size() < 3 || (is_polygon_convex(pts) && static_cast<int>(pts.size()) <= MAX_POLYGON_POINTS)) {
        return convex_polygon(pts);
    }
    const auto pieces = decompose_polygon_in_convex(pts, ConvexProxy::MAX_POINTS);
    if (pieces.empty()) {
        warning("polygon: the outline of {} points encloses nothing; its convex hull is used", pts.size());
        return convex_polygon(pts);
    }
    // Queries and bounds use the hull, or the bounding box when the hull has too many corners.
    std::vector<Vec2> hull = convex_hull(pts);
    if (static_cast<int>(hull.size()) > MAX_POLYGON_POINTS) {
        Rect2 box(pts[0], {});
        for (Vec2 p : pts) box = box.expand(p);
        hull = {box.position, {box.end().x, box.position.y}, box.end(), {box.position.x, box.end().y}};
    }
    Shape2D s = convex_polygon(hull);
    // Set only after convex_polygon() has built the hull proxy, because rebuild() adds no points
    // for the concave type. The outline then replaces the hull in points_, while proxy_ still
    // holds the hull.
    s.type_ = ShapeType::CONCAVE_POLYGON;
    s.points_ = pts;
    for (const auto& piece : pieces) {
        ConvexProxy proxy;
        for (Vec2 p : piece) proxy.add(p);
        s.pieces_.push_back(proxy);
    }
    return s;
}

std::span<const ConvexProxy> Shape2D::parts() const {
    if (type_ == ShapeType::CONCAVE_POLYGON) return pieces_;
    // A view of the shape's own member: it is valid only as long as this shape lives.
    return {&proxy_, 1};
}

void Shape2D::set_size(Vec2 size) {
    if (type_ != ShapeType::RECTANGLE) return;
    size_ = size.abs();
    rebuild();
}

void Shape2D::rebuild() {
    proxy_ = ConvexProxy{};
    switch (type_) {
        case ShapeType::RECTANGLE: {
            const Vec2 h = size_ * 0.5f;
            proxy_.add({-h.x, -h.y});
            proxy_.add({h.x, -h.y});
            proxy_.add({h.x, h.y});
            proxy_.add({-h.x, h.y});
            break;
        }
        case ShapeType::CIRCLE:
            proxy_.add({0, 0});
            proxy_.radius = radius_;
            break;
        case ShapeType::CAPSULE: {
            // Distance from the centre to each cap's centre. Radius 5 and height 20 give points at
            // y -5 and 5, and the radius extends them to -10 and 10.
            const real_t half = height_ * 0.5f - radius_;
            proxy_.add({0, -half});
            // At zero both cap centres coincide, so the second point would be a duplicate.
            if (half > 0) proxy_.add({0, half});
            proxy_.radius = radius_;
            break;
        }
        case ShapeType::SEGMENT:
            proxy_.add(a_);
            // A segment whose ends are equal is stored as one point.
            if (!(a_ == b_)) proxy_.add(b_);
            break;
        case ShapeType::CONVEX_POLYGON:
            for (Vec2 p : points_) proxy_.add(p);
            break;
        case ShapeType::CONCAVE_POLYGON:
            // Never rebuilt: polygon() makes the hull and the pieces once.
            break;
    }
}

}  // namespace engine
