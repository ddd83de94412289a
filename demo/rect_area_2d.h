#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/physics/area_2d.h"

namespace engine {

// An area with one rectangle shape of `size`, put in group `group` when it enters the tree
// (water and rope regions of maps), drawn as a rectangle of `color` unless it is transparent.
// Scene path "engine/area".
class RectArea2D : public Area2D {
public:
    explicit RectArea2D(std::string name = "RectArea2D");

    std::string group;

    Vec2 size() const { return size_; }
    void set_size(Vec2 size);
    Color color() const { return color_; }
    void set_color(Color color);

private:
    void update_fill();

    Vec2 size_{16, 16};
    Color color_ = Color::TRANSPARENT;
};

}  // namespace engine
