#include "engine/scene/scene_registration.h"

#include "engine/core/class_db.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_registration.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/rect_area_2d.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/shuttle_body_2d.h"
#include "engine/scene/stand_in_box.h"
#include "engine/scene/virtual_camera_2d.h"

namespace engine {

namespace {

// A centred picture from the test level's stand-in sheet.
void add_picture(Node& parent, const char* frame) {
    auto* sprite = parent.create_child<Sprite2D>("Sprite2D");
    sprite->set_texture(Assets::texture(std::string("sprites/levels/test_objects#") + frame));
}

}  // namespace

void register_scene_classes() {
    register_physics_classes();
    ClassDB& db = ClassDB::instance();
    db.register_class<VirtualCamera2D>("VirtualCamera2D")
        .property("priority", &VirtualCamera2D::priority)
        .property("tween_duration", &VirtualCamera2D::tween_duration)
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
    db.register_class<StandInBox, CharacterBody2D>("StandInBox")
        .property("walk_speed", &StandInBox::walk_speed)
        .property("jump_speed", &StandInBox::jump_speed)
        .property("jump_interval", &StandInBox::jump_interval);
    db.register_class<ShuttleBody2D, AnimatableBody2D>("ShuttleBody2D")
        .property("travel", &ShuttleBody2D::travel)
        .property("period", &ShuttleBody2D::period)
        .property<Vec2>(
            "size", [](const ShuttleBody2D& b) { return b.size(); },
            [](ShuttleBody2D& b, const Vec2& v) { b.set_size(v); });
    db.register_class<RectArea2D, Area2D>("RectArea2D")
        .property("group", &RectArea2D::group)
        .property<Color>(
            "color", [](const RectArea2D& a) { return a.color(); },
            [](RectArea2D& a, const Color& c) { a.set_color(c); })
        .property<Vec2>(
            "size", [](const RectArea2D& a) { return a.size(); },
            [](RectArea2D& a, const Vec2& v) { a.set_size(v); });

    SceneRegistry& scenes = SceneRegistry::instance();
    scenes.register_scene("engine/stand_in_box", [] {
        auto box = std::make_unique<StandInBox>();
        box->create_child<CollisionShape2D>("CollisionShape2D", Shape2D::rectangle({12, 16}));
        add_picture(*box, "stand_in");
        return box;
    });
    scenes.register_scene("engine/lift", [] {
        auto lift = std::make_unique<ShuttleBody2D>("Lift");
        add_picture(*lift, "lift");
        return lift;
    });
    scenes.register_scene("engine/area", [] { return std::make_unique<RectArea2D>("Area"); });
    scenes.register_scene("engine/room_camera", [] { return std::make_unique<VirtualCamera2D>("RoomCamera"); });
}

}  // namespace engine
