/*
 * Builds a boss's overlap zone as an area with one collision shape, and leaves it switched off for
 * the caller to enable.
 */
#include "game/entities/bosses/boss_zone.h"

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"

namespace game {

engine::Area2D* make_boss_zone(engine::Node* parent, const char* name, engine::Rect2 rect, uint32_t layer, uint32_t mask) {
    // Shapes are placed by their centre, so half the size is added: a rectangle at (10, 20) of
    // size (40, 60) is centred on (30, 50).
    return make_boss_zone(parent, name, engine::Shape2D::rectangle(rect.size), rect.position + rect.size / 2, layer, mask);
}

engine::Area2D* make_boss_zone(engine::Node* parent, const char* name, const engine::Shape2D& shape, engine::Vec2 centre,
                               uint32_t layer, uint32_t mask) {
    auto* area = parent->create_child<engine::Area2D>(name);
    area->set_collision_layer(layer);
    area->set_collision_mask(mask);
    auto* collision = area->create_child<engine::CollisionShape2D>("CollisionShape2D", shape);
    collision->set_position(centre);
    // With both flags off, the zone neither detects others nor is detected.
    area->set_monitoring(false);
    area->set_monitorable(false);
    return area;
}

}  // namespace game
