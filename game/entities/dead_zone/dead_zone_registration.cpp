/*
 * Enters DeadZone in the class database, with writes to `size` going through set_size(), and
 * registers a maker for its scene under DeadZone::SCENE_PATH, so the scene can be built by path.
 */
#include "engine/core/class_db.h"
#include "engine/physics/area_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/dead_zone/dead_zone.h"
#include "game/game_classes.h"

namespace game {

void register_dead_zone_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    db.register_class<DeadZone, engine::Area2D>("DeadZone")
        .strict()
        .property("area", &DeadZone::area)
        .property<engine::Vec2>("size", &DeadZone::size, &DeadZone::set_size).range(engine::map_range::SIZE_PX);
    engine::SceneRegistry::instance().register_scene(DeadZone::SCENE_PATH, make_scene<DeadZone>);
}

}  // namespace game
