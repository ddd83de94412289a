#pragma once

#include <vector>

#include "engine/render/node2d.h"

namespace engine {
class Line2D;
}

namespace game {

// A cable hung between two markers, sagging `sag` px at its middle, drawn as `segments` pieces
// through its line. Nothing is drawn while a marker or the line is missing.
class PowerWire : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/arcwright/power_wire";
    static constexpr int MIN_SEGMENTS = 2;

    PowerWire();

    engine::Node2D* start_point = nullptr;
    engine::Node2D* end_point = nullptr;
    engine::Line2D* line = nullptr;

    double sag() const { return sag_; }
    void set_sag(double sag);
    int segments() const { return segments_; }
    void set_segments(int segments);
    // The cable's points in the wire's own frame.
    const std::vector<engine::Vec2>& points() const { return points_; }
    void rebuild();

protected:
    void _ready() override { rebuild(); }

private:
    double sag_ = 4.0;
    int segments_ = 24;
    std::vector<engine::Vec2> points_;
};

}  // namespace game
