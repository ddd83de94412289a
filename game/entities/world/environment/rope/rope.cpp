/*
 * Turns two map markers into a rope when the node becomes ready: both ends are brought into the
 * rope's own coordinates, and the climb area and the drawn strand are built from them. The area
 * looks for nothing itself (mask 0, monitoring off); others find it by its layer and group.
 */
#include "game/entities/world/environment/rope/rope.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/polygon_2d.h"
#include "game/global/game_names.h"

namespace game {

namespace {
const engine::Color ROPE_COLOR{0.55f, 0.36f, 0.2f, 1.0f};
const engine::Color ROPE_DARK{0.33f, 0.2f, 0.12f, 1.0f};
}  // namespace

Rope::Rope(std::string name) : engine::Node2D(std::move(name)) { set_scene_file_path(SCENE_PATH); }

void Rope::_ready() {
    const auto* start = start_point.empty() ? nullptr : get_node_or_null<engine::Node2D>(start_point);
    const auto* end = end_point.empty() ? nullptr : get_node_or_null<engine::Node2D>(end_point);
    // An empty path is not looked up and counts as a missing marker, so neither the area nor the
    // strand is made.
    if (!start || !end) {
        engine::warning("rope '{}': both end markers are needed; it has no climb area", name());
        return;
    }
    const engine::Vec2 a = to_local(start->global_position());
    const engine::Vec2 b = to_local(end->global_position());
    // Ends at (0, 0) and (0, 80) give a middle of (0, 40) and a length of 80, so the centred
    // rectangle reaches from one end to the other.
    const engine::Vec2 middle = (a + b) * 0.5f;
    const float length = a.distance_to(b);
    _climb_area = create_child<engine::Area2D>("ClimbArea");
    _climb_area->set_collision_layer(CLIMB_LAYER);
    _climb_area->set_collision_mask(0);
    _climb_area->set_monitoring(false);
    _climb_area->set_position(middle);
    _climb_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({CLIMB_WIDTH, length}));
    _climb_area->add_to_group(GameNames::GROUP_ROPE_CLIMB);

    // Two pixels wide, a darker strand on its right.
    auto* strand = create_child<engine::Polygon2D>("Strand");
    strand->set_polygon({{a.x - 1, a.y}, {a.x + 1, a.y}, {b.x + 1, b.y}, {b.x - 1, b.y}});
    strand->set_vertical_gradient(ROPE_COLOR, ROPE_DARK);
}

}  // namespace game
