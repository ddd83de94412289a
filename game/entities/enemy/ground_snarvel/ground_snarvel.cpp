/*
 * Gives the ground-walking kinds their body parts, their movement steps and the shared entries of
 * their knockback and dead states. move_forward and stand each set the horizontal velocity and end
 * in fall, which adds gravity and slides, so one physics step makes just one of these three calls.
 * The rays are placed from body_half_size and hang on flip_base, both set in build_ground_parts,
 * which therefore has to run before build_pit_ray.
 */
#include "game/entities/enemy/ground_snarvel/ground_snarvel.h"

#include "engine/physics/area_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

GroundSnarvel::GroundSnarvel(std::string name) : Enemy(std::move(name)) {}

GroundSnarvel::~GroundSnarvel() = default;

void GroundSnarvel::build_ground_parts(engine::Vec2 body_size, engine::Vec2 area_size, const char* sprite_sheet,
                                       const char* death_sound, float ray_reach) {
    build_parts(body_size, area_size, sprite_sheet, death_sound);
    body_half_size = body_size * 0.5f;
    flip_base = create_child<engine::Node2D>("FlipBase");
    const auto add_ray = [&](const char* ray_name, float height_above_feet) {
        const float y = body_half_size.y - height_above_feet;
        return add_check_ray(flip_base, ray_name, {0, y}, {body_half_size.x + ray_reach, y});
    };
    // Knee height: a step one tile high meets it; near the head: only a wall too tall to hop.
    wall_check_ray = add_ray("WallCheckRay", 4.0f);
    // Ends up 3 px below the top of the body: for a body 16 px high, y = 8 - 13 = -5, while the
    // top is at -8.
    wall_top_check_ray = add_ray("WallTopCheckRay", body_size.y - 3.0f);
}

void GroundSnarvel::build_pit_ray() {
    // Starts 2 px beyond the front and 2 px above the sole; with a half height of 8 the ray runs
    // from y 6 to y 12.
    const engine::Vec2 from{body_half_size.x + 2, body_half_size.y - 2};
    pit_check_ray = add_check_ray(flip_base, "PitCheckRay", from, from + engine::Vec2(0, 6));
}

bool GroundSnarvel::pit_ahead() const { return pit_check_ray && !ray_hits(pit_check_ray); }

void GroundSnarvel::take_damage(int amount, engine::Vec2 damage_direction, double knockback_force) {
    if (is_dead || !is_on_screen()) return;
    Enemy::take_damage(amount, damage_direction, knockback_force);
    // A killing hit stops here, so the knockback state does not replace the dead one.
    if (is_dead) return;
    // Only the sideways part of the hit counts, and negative y is up: a hit along (1, 0) with a
    // push of 100 gives (100, -100).
    state_machine->change_state(knockback_state, engine::Variant(engine::Vec2(damage_direction.x, -1) * hit_push()));
}

void GroundSnarvel::move_forward(float direction, double delta_sec) {
    velocity.x = speed * direction * static_cast<float>(delta_sec);
    fall(delta_sec);
}

void GroundSnarvel::stand(double delta_sec) {
    velocity.x = 0;
    fall(delta_sec);
}

void GroundSnarvel::fall(double delta_sec) {
    velocity.y += gravity * static_cast<float>(delta_sec);
    move_and_slide();
}

float GroundSnarvel::turn_around() {
    const float turned = -facing();
    flip(turned);
    return turned;
}

void GroundSnarvel::enter_knockback(const char* animation, const engine::Variant& push) {
    if (sprite) sprite->play(animation);
    velocity = push.as_vec2();
}

void GroundSnarvel::enter_corpse(const char* animation, const engine::Variant& knockback_param) {
    if (sprite && animation) sprite->play(animation);
    if (detection_area) {
        detection_area->set_collision_mask(0);
        detection_area->set_collision_layer(0);
    }
    // With mask and layer both 0 the corpse neither meets anything nor is met.
    set_collision_mask(0);
    set_collision_layer(0);
    become_corpse(knockback_param);
}

}  // namespace game
