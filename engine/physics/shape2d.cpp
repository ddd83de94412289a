#include "engine/physics/shape2d.h"

#include <algorithm>

#include "engine/core/log.h"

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
    if (pts.empty()) pts.push_back({0, 0});
    // The hull of the points: swept() by zero motion keeps them, so build it directly.
    std::sort(pts.begin(), pts.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    std::vector<Vec2> hull(pts.size() * 2);
    size_t k = 0;
    auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return (a - o).cross(b - o); };
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    hull.resize(pts.size() == 1 ? 1 : k - 1);
    s.points_ = std::move(hull);
    s.rebuild();
    return s;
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
            const real_t half = height_ * 0.5f - radius_;
            proxy_.add({0, -half});
            if (half > 0) proxy_.add({0, half});
            proxy_.radius = radius_;
            break;
        }
        case ShapeType::SEGMENT:
            proxy_.add(a_);
            if (!(a_ == b_)) proxy_.add(b_);
            break;
        case ShapeType::CONVEX_POLYGON:
            for (Vec2 p : points_) proxy_.add(p);
            break;
    }
}

}  // namespace engine
