/*
 * Samples a sine-shaped cable between two markers and hands the points to its line. A new sag or
 * segment count rebuilds at once, but a marker that moves is followed only at the next rebuild().
 */
#include "game/entities/bosses/level_5/arcwright/power_wire.h"

#include <algorithm>
#include <cmath>

#include "engine/render/line_2d.h"

namespace game {

namespace {
// A weathered steel cable, light enough to read against the storm sky.
constexpr engine::Color CABLE_COLOR{0.56f, 0.60f, 0.70f, 1.0f};
}  // namespace

PowerWire::PowerWire() : engine::Node2D("PowerWire") {
    set_scene_file_path(SCENE_PATH);
    line = create_child<engine::Line2D>("Line");
    line->set_default_color(CABLE_COLOR);
}

void PowerWire::set_sag(double sag) {
    sag_ = sag;
    rebuild();
}

void PowerWire::set_segments(int segments) {
    segments_ = std::max(segments, MIN_SEGMENTS);
    rebuild();
}

void PowerWire::rebuild() {
    if (!start_point || !end_point || !line) return;
    const engine::Vec2 from = to_local(start_point->global_position());
    const engine::Vec2 to = to_local(end_point->global_position());
    const int pieces = std::max(segments_, MIN_SEGMENTS);
    points_.clear();
    // The inclusive bound gives both ends a point: 24 pieces make 25 points.
    for (int i = 0; i <= pieces; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(pieces);
        // Sine is 0 at both ends and 1 in the middle: with a sag of 4, t = 0.25 drops about 2.83
        // px.
        const float drop = static_cast<float>(sag_ * std::sin(M_PI * t));
        points_.push_back(from + (to - from) * t + engine::Vec2{0, drop});
    }
    line->set_points(points_);
}

}  // namespace game
