/*
 * Describes the scene cameras to ClassDB so that their settings can be read and written by
 * property name. It must run before code looks these classes or properties up.
 */
#include "engine/scene/scene_registration.h"

#include "engine/core/class_db.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/virtual_camera_2d.h"

namespace engine {

void register_scene_classes() {
    ClassDB& db = ClassDB::instance();
    // The property name is what outside data uses and may differ from the member: "follow_target"
    // sets follow_target_path. "size" goes through size() and set_size() instead of a member
    // pointer, so a write runs the setter.
    db.register_class<VirtualCamera2D, Node2D>("VirtualCamera2D")
        .property("priority", &VirtualCamera2D::priority).range(-1000000, 1000000)
        .property("tween_duration", &VirtualCamera2D::tween_duration).range(engine::map_range::SECONDS)
        .property("follow_axis_lock", &VirtualCamera2D::follow_axis_lock)
        .property("dead_zone", &VirtualCamera2D::dead_zone)
        .property("smoothing", &VirtualCamera2D::smoothing)
        .property("limit_left", &VirtualCamera2D::limit_left)
        .property("limit_top", &VirtualCamera2D::limit_top)
        .property("limit_right", &VirtualCamera2D::limit_right)
        .property("limit_bottom", &VirtualCamera2D::limit_bottom)
        .property("follow_target", &VirtualCamera2D::follow_target_path)
        .property("claim_when_target_inside", &VirtualCamera2D::claim_when_target_inside)
        .property<Vec2>(
            "size", [](const VirtualCamera2D& c) { return c.size(); },
            [](VirtualCamera2D& c, const Vec2& v) { c.set_size(v); });
    db.register_class<CameraDirector2D>("CameraDirector2D").property("view_size", &CameraDirector2D::view_size);
}

}  // namespace engine
