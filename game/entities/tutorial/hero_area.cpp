/*
 * Builds and resizes the rectangle that detects the hero; creation ends in the resize function, so
 * the placement rule exists once.
 */
#include "game/entities/tutorial/hero_area.h"

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "game/entities/player/player.h"

namespace game {

namespace {
constexpr const char* SHAPE_NAME = "CollisionShape2D";
}

engine::Area2D* make_hero_area(engine::Node2D& owner, std::string name, engine::Vec2 size) {
    auto* area = owner.create_child<engine::Area2D>(std::move(name));
    area->set_collision_layer(0);
    area->set_collision_mask(Player::BODY_LAYER);
    area->set_monitorable(false);
    area->create_child<engine::CollisionShape2D>(SHAPE_NAME, engine::Shape2D::rectangle(size));
    set_hero_area_size(*area, size);
    return area;
}

void set_hero_area_size(engine::Area2D& area, engine::Vec2 size) {
    // Found by its name, so the area must come from make_hero_area().
    auto* shape = area.get_node_or_null<engine::CollisionShape2D>(SHAPE_NAME);
    shape->set_shape(engine::Shape2D::rectangle(size));
    // The shape is centred on its position and y grows downward: a height of 48 gives y = -24, so
    // it spans -48 to 0.
    shape->set_position({0, -size.y * 0.5f});
}

}  // namespace game
