#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/render/node2d.h"

namespace engine {

// An open polyline of one-pixel segments through its points (local pixels), in one colour:
// cables, wires and guide lines. Fewer than two points draw nothing.
class Line2D : public Node2D {
public:
    explicit Line2D(std::string name = "Line2D") : Node2D(std::move(name)) {}

    const std::vector<Vec2>& points() const { return points_; }
    void set_points(std::vector<Vec2> points) { points_ = std::move(points); }
    Color default_color() const { return color_; }
    void set_default_color(Color color) { color_ = color; }

protected:
    void _draw(DrawContext& context) override;

private:
    std::vector<Vec2> points_;
    Color color_ = Color::WHITE;
};

}  // namespace engine
