/*
 * Moves an air bubble upwards with a sideways sway and decides when its life is over. The
 * constructor leaves it idle; prepare_for_use starts the clock, the movement and the two water
 * sensors, and prepare_for_pool stops them again. The end comes from its own check in _process or
 * from the water body it floats out of, and both go through despawn.
 */
#include "game/entities/world/environment/water/bubble.h"

#include <cmath>

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/world/environment/water/water_2.h"
#include "game/entities/world/environment/water/water_sheet.h"
#include "game/global/game_names.h"

namespace game {

Bubble::Bubble() : engine::Node2D("Bubble") {
    set_scene_file_path(SCENE_PATH);
    _sprite = create_child<engine::AnimatedSprite2D>("Sprite");
    detect_area = create_child<engine::Area2D>("DetectArea");
    detect_area->set_collision_layer(Water2::BUBBLE_LAYER);
    detect_area->set_collision_mask(Water2::WATER_LAYER);
    detect_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({4, 4}));
    detect_raycast = create_child<engine::RayCast2D>("DetectRay");
    detect_raycast->target_position = {0, -3};
    detect_raycast->collision_mask = Water2::WATER_LAYER;
    detect_raycast->collide_with_bodies = false;
    detect_raycast->collide_with_areas = true;
    detect_raycast->hit_from_inside = true;
    set_process(false);
    set_physics_process(false);
}

void Bubble::_ready() {
    add_to_group(GameNames::GROUP_BUBBLES);
    _sprite->set_sprite_frames(engine::Assets::sprite_frames(WATER_SHEET));
    _sprite->play(WATER_BUBBLE_ANIMATION);
    // A bubble placed straight in a scene starts at once; pooled ones wait for their use.
    if (!pool()) prepare_for_use();
}

void Bubble::prepare_for_use() {
    _time = 0.0;
    // The sensors may have found nothing yet just after the start, so for the first 0.1 s their
    // silence does not end the bubble.
    _detect_timer = DETECT_DELAY_SEC;
    _in_use = true;
    set_process(true);
    set_physics_process(true);
    detect_area->set_monitoring(true);
    detect_raycast->set_enabled(true);
}

void Bubble::prepare_for_pool() {
    _in_use = false;
    set_process(false);
    set_physics_process(false);
    detect_area->set_monitoring(false);
    detect_raycast->set_enabled(false);
}

void Bubble::despawn() {
    // The water body and _process can both report the same end; the flag lets just the first one
    // release the bubble.
    if (!_in_use) return;
    _in_use = false;
    release_to_pool(this);
}

void Bubble::_process(double delta_sec) {
    _time += delta_sec;
    _detect_timer = std::max(0.0, _detect_timer - delta_sec);
    // One silent sensor is enough: the bubble stays only while the ray and the area both find
    // water.
    const bool out_of_water = !detect_raycast->is_colliding() || !detect_area->has_overlapping_areas();
    if ((_detect_timer <= 0 && out_of_water) || _time > MAX_AGE_SEC) despawn();
}

void Bubble::_physics_process(double delta_sec) {
    // The sway is a speed, not an offset: at amplitude 4 and speed 6 it peaks at 4 px/s, which
    // moves the bubble about 1.3 px from side to side.
    const double sway = std::sin(_time * sway_speed) * sway_amplitude;
    translate({static_cast<float>(sway * delta_sec), static_cast<float>(-pop_speed * delta_sec)});
}

}  // namespace game
