/*
 * Makes the demo nodes available by name: the class database learns which of their values can be
 * set, and the scene registry gets a factory for each scene. The factories run when a scene is
 * instantiated, so registering builds no nodes and loads no pictures. Plain fields are registered
 * by member pointer, while size and color go through lambdas that call the setters, because the
 * setters also update the shape or the fill.
 */
#include "demo/demo_classes.h"

#include <string>

#include "demo/rect_area_2d.h"
#include "demo/shuttle_body_2d.h"
#include "demo/stand_in_box.h"
#include "engine/core/class_db.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/virtual_camera_2d.h"

namespace engine {

namespace {

// A centred picture from the test level's stand-in sheet.
void add_picture(Node& parent, const char* frame) {
    // The part after '#' picks one picture of the sheet, so "lift" asks for
    // "sprites/levels/test_objects#lift".
    auto* sprite = parent.create_child<Sprite2D>("Sprite2D");
    sprite->set_texture(Assets::texture(std::string("sprites/levels/test_objects#") + frame));
}

}  // namespace

void register_demo_classes() {
    ClassDB& db = ClassDB::instance();
    SceneRegistry& scenes = SceneRegistry::instance();

    db.register_class<StandInBox, CharacterBody2D>("StandInBox")
        .property("walk_speed", &StandInBox::walk_speed).range(-100000, 100000)
        .property("jump_speed", &StandInBox::jump_speed).range(-100000, 100000)
        .property("jump_interval", &StandInBox::jump_interval).range(0, 3600);
    scenes.register_scene("engine/stand_in_box", [] {
        auto box = std::make_unique<StandInBox>();
        // StandInBox's constructor adds no shape, unlike those of ShuttleBody2D and RectArea2D, so
        // the factory has to supply it.
        box->create_child<CollisionShape2D>("CollisionShape2D", Shape2D::rectangle({12, 16}));
        add_picture(*box, "stand_in");
        return box;
    });

    db.register_class<ShuttleBody2D, AnimatableBody2D>("ShuttleBody2D")
        .property("travel", &ShuttleBody2D::travel)
        .property("period", &ShuttleBody2D::period).range(0, 3600)
        .property<Vec2>(
            "size", [](const ShuttleBody2D& b) { return b.size(); },
            [](ShuttleBody2D& b, const Vec2& v) { b.set_size(v); });
    scenes.register_scene("engine/lift", [] {
        auto lift = std::make_unique<ShuttleBody2D>("Lift");
        add_picture(*lift, "lift");
        return lift;
    });

    // The group is read when the area enters the tree, so it must be set before then; color and
    // size take effect as soon as they are set.
    db.register_class<RectArea2D, Area2D>("RectArea2D")
        .property("group", &RectArea2D::group)
        .property<Color>(
            "color", [](const RectArea2D& a) { return a.color(); },
            [](RectArea2D& a, const Color& c) { a.set_color(c); })
        .property<Vec2>(
            "size", [](const RectArea2D& a) { return a.size(); },
            [](RectArea2D& a, const Vec2& v) { a.set_size(v); });
    scenes.register_scene("engine/area", [] { return std::make_unique<RectArea2D>("Area"); });

    scenes.register_scene("engine/room_camera", [] { return std::make_unique<VirtualCamera2D>("RoomCamera"); });
}

}  // namespace engine
