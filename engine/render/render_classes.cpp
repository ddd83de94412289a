/*
 * Describes the render nodes by property name, so that code knowing only a class name and a
 * property name can reach their values. A property is tied to a getter and setter pair or directly
 * to a public field, some with a range. The classes are first registered with ClassDB and the node
 * classes among them that carry canvas item properties are then added to NodeProperties.
 */
#include "engine/render/render_classes.h"

#include "engine/render/animated_sprite_2d.h"
#include "engine/render/camera_2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node_properties.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/line_2d.h"
#include "engine/render/polygon_2d.h"
#include "engine/render/sprite_2d.h"

namespace engine {

void register_render_classes() {
    ClassDB& db = ClassDB::instance();
    // A base comes before the classes that name it as their second template argument, so keep this
    // order when adding one.
    db.register_class<CanvasItem>("CanvasItem")
        .property<bool>("visible", &CanvasItem::visible, &CanvasItem::set_visible)
        .property<Color>("modulate", &CanvasItem::modulate, &CanvasItem::set_modulate)
        .property<Color>("self_modulate", &CanvasItem::self_modulate, &CanvasItem::set_self_modulate)
        .property<int>("z_index", &CanvasItem::z_index, &CanvasItem::set_z_index).range(-4096, 4096)
        .property<bool>("show_behind_parent", &CanvasItem::show_behind_parent, &CanvasItem::set_show_behind_parent);
    db.register_class<Node2D, CanvasItem>("Node2D")
        .property<Vec2>("position", &Node2D::position, &Node2D::set_position)
        .property<real_t>("rotation", &Node2D::rotation, &Node2D::set_rotation)
        .property<Vec2>("scale", &Node2D::scale, &Node2D::set_scale).range(-1024, 1024);
    // The 0 to 1 range of flash is stated here alone; set_flash itself stores the amount it gets.
    db.register_class<SpriteBase, Node2D>("SpriteBase")
        .property<bool>("centered", &SpriteBase::centered, &SpriteBase::set_centered)
        .property<Vec2>("offset", &SpriteBase::offset, &SpriteBase::set_offset)
        .property<bool>("flip_h", &SpriteBase::flip_h, &SpriteBase::set_flip_h)
        .property<bool>("flip_v", &SpriteBase::flip_v, &SpriteBase::set_flip_v)
        .property<float>("flash", &SpriteBase::flash, &SpriteBase::set_flash).range(0, 1)
        .property<Color>("flash_color", &SpriteBase::flash_color, &SpriteBase::set_flash_color);
    // No range is given for frame because its upper end depends on the sprite's hframes and
    // vframes; set_frame clamps to them.
    db.register_class<Sprite2D, SpriteBase>("Sprite2D").property<int>("frame", &Sprite2D::frame, &Sprite2D::set_frame);
    db.register_class<AnimatedSprite2D, SpriteBase>("AnimatedSprite2D")
        .property<std::string>("animation", &AnimatedSprite2D::animation, &AnimatedSprite2D::set_animation)
        .property<int>("frame", &AnimatedSprite2D::frame, &AnimatedSprite2D::set_frame)
        .property<double>("speed_scale", &AnimatedSprite2D::speed_scale, &AnimatedSprite2D::set_speed_scale).range(-100, 100);
    // The getter lambda returns a copy of the points, so changing that copy does not touch the
    // node. Writing goes through set_polygon, which also measures the gradient's top and bottom
    // again.
    db.register_class<Polygon2D, Node2D>("Polygon2D")
        .property<std::vector<Vec2>>(
            "polygon", [](const Polygon2D& p) { return p.polygon(); },
            [](Polygon2D& p, const std::vector<Vec2>& points) { p.set_polygon(points); })
        .property<Color>("color", &Polygon2D::color, &Polygon2D::set_color)
        .property<Vec2>("offset", &Polygon2D::offset, &Polygon2D::set_offset);
    db.register_class<Line2D, Node2D>("Line2D")
        .property<std::vector<Vec2>>(
            "points", [](const Line2D& l) { return l.points(); },
            [](Line2D& l, const std::vector<Vec2>& points) { l.set_points(points); })
        .property<Color>("default_color", &Line2D::default_color, &Line2D::set_default_color);
    db.register_class<CanvasLayer>("CanvasLayer").property<int>("layer", &CanvasLayer::layer, &CanvasLayer::set_layer).range(-4096, 4096);
    // These three are public fields without setters, and draw_shift and the renderer read them
    // afresh for each picture, so a plain write is enough.
    db.register_class<ParallaxLayer, Node2D>("ParallaxLayer")
        .property("motion_scale", &ParallaxLayer::motion_scale).range(-100, 100)
        .property("motion_offset", &ParallaxLayer::motion_offset)
        .property("motion_mirroring", &ParallaxLayer::motion_mirroring);
    db.register_class<Camera2D, Node2D>("Camera2D").property<Vec2>("offset", &Camera2D::offset, &Camera2D::set_offset);

    // This list is separate from the registrations above: a class added there does not get here by
    // itself.
    NodeProperties::add_class<CanvasItem>();
    NodeProperties::add_class<Node2D>();
    NodeProperties::add_class<SpriteBase>();
    NodeProperties::add_class<Sprite2D>();
    NodeProperties::add_class<AnimatedSprite2D>();
    NodeProperties::add_class<Polygon2D>();
    NodeProperties::add_class<Line2D>();
    NodeProperties::add_class<ParallaxLayer>();
    NodeProperties::add_class<Camera2D>();
}

}  // namespace engine
