/*
 * Sets up a lamp post whose solid part is much smaller than the part that can be shot. The body
 * keeps a small foot, while a separate area covers the whole post and is tagged in _ready() so
 * that hits on it reach this object. Breaking is left to the base class.
 */
#include "game/entities/destructible/streetlight/streetlight.h"

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

namespace {
constexpr engine::Vec2 SIZE{12, 41};
}

Streetlight::Streetlight() : Destructible("Streetlight") {
    set_scene_file_path(SCENE_PATH);
    build_body("streetlight", SIZE);
    // Only the foot is solid, and only to shots: the hero walks past the post.
    collider->set_shape(engine::Shape2D::rectangle({8, 4}));
    // Half the foot's height above the origin, so it spans y -4 to 0 and rests on the ground.
    collider->set_position({0, -2});
    set_collision_layer(HIT_LAYER);
    hit_area = create_child<engine::Area2D>("HitArea");
    hit_area->set_collision_layer(HIT_LAYER);
    // The area looks for nothing itself; it is there to be found on HIT_LAYER.
    hit_area->set_collision_mask(0);
    hit_area->set_monitoring(false);
    hit_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(SIZE))
        ->set_position({0, -SIZE.y * 0.5f});
    destruction_sound = "audio/sfx/glass_break";
    take_damage_sound = "audio/sfx/object_hit";
    health = 2;
    debris_spawn_on_destruction = true;
    debris_textures = {"debris_glass", "debris_metal", "debris_glass", "debris_metal_2"};
    // Six pieces run through the four looks and start again, giving three glass, two metal and one
    // of the second metal.
    debris_count = 6;
}

void Streetlight::_ready() {
    Destructible::_ready();
    // The base _ready() tags the body alone, so the area needs its own tag pointing to the same
    // object.
    ObjectTag::set(hit_area, GameNames::TAG_DESTRUCTIBLE_ROOT, this);
}

}  // namespace game
