/*
 * Turns marker paths into a working arena in one pass, started from _ready. build resolves the
 * paths to nodes and passes them to the add_ helpers, which hand each new node to the scene tree
 * and return a plain pointer to it. Those pointers fill the controller's links. A path that gives
 * no node travels on as null, so the piece that needs it is left out while the rest is still
 * built. Order matters: transformers come before their cables, a wire before the spark that
 * samples it, and the controller joins last with its links filled.
 */
#include "game/entities/bosses/level_5/arcwright/arcwright_room.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room_controller.h"
#include "game/entities/bosses/level_5/arcwright/electrified_wires.h"
#include "game/entities/bosses/level_5/arcwright/power_wire.h"
#include "game/entities/bosses/level_5/arcwright/transformator.h"
#include "game/entities/bosses/level_5/arcwright/wire_spark.h"
#include "game/entities/player/player.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"

namespace game {

namespace {
// A spark stops at every this many of its wire's points.
constexpr size_t SPARK_POINT_STRIDE = 4;
}  // namespace

ArcwrightRoom::ArcwrightRoom() : engine::Node2D("ArcwrightRoom") { set_scene_file_path(SCENE_PATH); }

ArcwrightRoom::~ArcwrightRoom() = default;

// An empty path means the marker was left unset and gives null silently; a path that leads nowhere
// also gives null but logs a warning.
engine::Node2D* ArcwrightRoom::marker(const std::string& path) const {
    if (path.empty()) return nullptr;
    auto* found = get_node_or_null<engine::Node2D>(path);
    if (!found) engine::warning("'{}': no marker at '{}'", name(), path);
    return found;
}

// Climbs from the parent upwards and, at each ancestor, looks through the direct children for a
// RoomController, then through that controller's direct children for a room containing this
// object's position. The nearest ancestor with a match wins.
Room* ArcwrightRoom::find_room() const {
    for (const engine::Node* level = get_parent(); level; level = level->get_parent()) {
        for (engine::Node* child : level->get_children()) {
            auto* rooms = dynamic_cast<RoomController*>(child);
            if (!rooms) continue;
            for (engine::Node* node : rooms->get_children()) {
                auto* room = dynamic_cast<Room*>(node);
                if (room && room->contains_world_point(global_position())) return room;
            }
        }
    }
    return nullptr;
}

void ArcwrightRoom::_ready() { build(); }

engine::Node2D* ArcwrightRoom::point_at(engine::Node& parent, const std::string& point_name, engine::Vec2 global_at) {
    // The point joins its parent before it is placed, because a global position is worked out
    // against the parent's transform.
    auto* point = parent.add_child(std::make_unique<engine::Node2D>(point_name));
    point->set_global_position(global_at);
    return point;
}

PowerWire* ArcwrightRoom::add_wire(const std::string& wire_name, engine::Vec2 from, engine::Vec2 to, double sag) {
    auto wire = std::make_unique<PowerWire>();
    wire->set_name(wire_name);
    PowerWire* placed = add_child(std::move(wire));
    // Both ends and the sag are set before the wire is returned, since add_spark reads the cable's
    // points straight afterwards.
    placed->start_point = point_at(*placed, "Start", from);
    placed->end_point = point_at(*placed, "End", to);
    placed->set_sag(sag);
    return placed;
}

// Copies a thinned set of the cable's points into nodes under the spark. With 10 points the loop
// takes indices 0, 4 and 8, and PointEnd adds index 9; with 9 points index 8 is already the last,
// so no extra point is made.
WireSpark* ArcwrightRoom::add_spark(const std::string& spark_name, const PowerWire& wire) {
    auto spark = std::make_unique<WireSpark>();
    spark->set_name(spark_name);
    auto points = std::make_unique<engine::Node2D>("Points");
    const std::vector<engine::Vec2>& cable = wire.points();
    for (size_t i = 0; i < cable.size(); i += SPARK_POINT_STRIDE) {
        point_at(*points, "Point" + std::to_string(i), wire.to_global(cable[i]));
    }
    // The empty check must come first: size() - 1 is unsigned and would wrap on an empty cable,
    // and back() would then have nothing to return.
    if (!cable.empty() && (cable.size() - 1) % SPARK_POINT_STRIDE != 0) {
        point_at(*points, "PointEnd", wire.to_global(cable.back()));
    }
    spark->points_root = spark->add_child(std::move(points));
    return add_child(std::move(spark));
}

Transformator* ArcwrightRoom::add_transformator(const std::string& transformer_name, engine::Node2D* feet) {
    if (!feet) return nullptr;
    auto transformer = std::make_unique<Transformator>();
    transformer->set_name(transformer_name);
    Transformator* placed = add_child(std::move(transformer));
    // The node's position is its centre, so it is raised by half its height to stand on the
    // marker: feet at y 100 put the centre at y 91.
    placed->set_global_position(feet->global_position() - engine::Vec2{0, TRANSFORMER_HALF_HEIGHT});
    return placed;
}

engine::Area2D* ArcwrightRoom::add_trigger(const std::string& trigger_name, engine::Node2D* at) {
    if (!at) return nullptr;
    auto* trigger = add_child(std::make_unique<engine::Area2D>(trigger_name));
    // With no layer and monitorable off, the trigger detects the hero's body without being
    // detectable itself.
    trigger->set_collision_layer(0);
    trigger->set_collision_mask(Player::BODY_LAYER);
    trigger->set_monitorable(false);
    trigger->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(trigger_size));
    trigger->set_global_position(at->global_position());
    return trigger;
}

void ArcwrightRoom::build() {
    engine::Node2D* left_pole = marker(left_point);
    engine::Node2D* right_pole = marker(right_point);

    auto made_boss = std::make_unique<ArcwrightBoss>();
    made_boss->left_point = left_pole;
    made_boss->right_point = right_pole;
    made_boss->road_point = marker(road_point);
    made_boss->floor_point = marker(floor_point);
    made_boss->floor_point_right = marker(floor_point_right);

    auto made_controller = std::make_unique<ArcwrightRoomController>();
    ArcwrightRoomController& links = *made_controller;
    // Looked up here because this object is already in the tree; if it stays null, the controller
    // falls back to its own parent in _ready.
    links.room = find_room();
    links.player_target_left = marker(player_target_left);
    links.player_target_right = marker(player_target_right);
    links.trigger_area_left = add_trigger("TriggerLeft", marker(trigger_left));
    links.trigger_area_right = add_trigger("TriggerRight", marker(trigger_right));

    transformator_left_ = add_transformator("TransformatorLeft", marker(transformer_left));
    transformator_right_ = add_transformator("TransformatorRight", marker(transformer_right));
    links.transformator_left = transformator_left_;
    links.transformator_right = transformator_right_;

    // Wires, cables, sparks and the live zone need both poles. Without one of them those links
    // stay null, and the controller skips null links when it switches the grid.
    if (left_pole && right_pole) {
        const engine::Vec2 left = left_pole->global_position();
        const engine::Vec2 right = right_pole->global_position();
        const engine::Vec2 drop{0, LOWER_WIRE_DROP};
        const PowerWire* upper = add_wire("UpperWire", left, right, wire_sag);
        const PowerWire* lower = add_wire("LowerWire", left + drop, right + drop, wire_sag);
        // Slots of sparks_ are fixed: 0 left cable, 1 right cable, 2 upper wire, 3 lower wire. A
        // slot stays null when its piece was not built.
        sparks_[2] = links.top_wire_spark = add_spark("TopWireSpark", *upper);
        sparks_[3] = links.bottom_wire_spark = add_spark("BottomWireSpark", *lower);
        // Converts a height above the feet into an offset from the transformer's centre: 14 - 9 =
        // 5, so with feet at y 100 and the centre at y 91 the cable starts at y 86.
        const engine::Vec2 cable_foot{0, CABLE_FOOT_HEIGHT - TRANSFORMER_HALF_HEIGHT};
        if (transformator_left_) {
            const PowerWire* cable = add_wire("LeftCable", transformator_left_->global_position() - cable_foot, left + drop, cable_sag);
            sparks_[0] = links.left_cable_spark = add_spark("LeftCableSpark", *cable);
        }
        if (transformator_right_) {
            const PowerWire* cable = add_wire("RightCable", transformator_right_->global_position() - cable_foot, right + drop, cable_sag);
            sparks_[1] = links.right_cable_spark = add_spark("RightCableSpark", *cable);
        }
        auto* zone = add_child(std::make_unique<ElectrifiedWires>());
        // Taking min and max lets the poles stand in either order and at different heights. For
        // poles at (100, 50) and (300, 50) the corners are (100, 44) and (300, 66), giving a 200
        // by 22 rectangle centred on (200, 55).
        const engine::Vec2 top_left{std::min(left.x, right.x), std::min(left.y, right.y) - ZONE_MARGIN};
        const engine::Vec2 bottom_right{std::max(left.x, right.x), std::max(left.y, right.y) + LOWER_WIRE_DROP + ZONE_MARGIN};
        zone->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(bottom_right - top_left));
        zone->set_global_position((top_left + bottom_right) / 2);
        links.electrified_zone = zone;
    }

    // The boss is drawn over the wires and cables it walks on.
    links.boss = add_child(std::move(made_boss));
    // Copied before the controller joins, because its _ready clears the boss link when the fight
    // was already won.
    boss_ = links.boss;
    controller_ = add_child(std::move(made_controller));
}

}  // namespace game
