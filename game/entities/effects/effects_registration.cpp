/*
 * Makes the dust puff known to the engine in two places: ClassDB gets its type and parent,
 * SceneRegistry the maker for its scene path.
 */
#include "engine/core/class_db.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/effects/dust.h"
#include "game/game_classes.h"

namespace game {

void register_effects_classes() {
    engine::ClassDB::instance().register_class<Dust, engine::AnimatedSprite2D>("Dust");
    engine::SceneRegistry::instance().register_scene(Dust::SCENE_PATH, make_scene<Dust>);
}

}  // namespace game
