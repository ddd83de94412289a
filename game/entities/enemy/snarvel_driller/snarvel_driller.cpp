/*
 * Builds the driller's body, hurt area, helmet and four check rays, then creeps it sideways in
 * each physics step. The step moves first and reads the rays afterwards, so a turn shows in the
 * next step's velocity. A hit goes to the helmet first, and only one it does not absorb reaches
 * the base class. A dead or off-screen driller neither moves nor takes hits.
 */
#include "game/entities/enemy/snarvel_driller/snarvel_driller.h"

#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

namespace {
constexpr engine::Vec2 BODY_SIZE{12, 14};
// px the wall rays reach beyond the body's front.
constexpr float RAY_REACH = 3.0f;
}  // namespace

SnarvelDriller::SnarvelDriller() : Enemy("SnarvelDriller") {
    build_parts(BODY_SIZE, {16, 14}, SPRITE_SHEET, "audio/sfx/enemy_dead");
    hurt_area = create_child<engine::Area2D>("HurtArea");
    hurt_area->set_collision_layer(ENEMY_LAYER);
    // An empty mask means this area looks for nothing itself; it is only there to be found on
    // ENEMY_LAYER.
    hurt_area->set_collision_mask(0);
    hurt_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({12, 12}));
    helmet.build(*this, {0, -6}, {12, 5});
    flip_base = create_child<engine::Node2D>("FlipBase");
    const engine::Vec2 half = BODY_SIZE * 0.5f;
    // With a 12 x 14 body, half is (6, 7) and reach is 9: the wall rays run to x 9 at heights 5, 0
    // and -5, and the floor ray drops at x 7 from y 5 to 11, 4 px below the body's lower edge.
    const float reach = half.x + RAY_REACH;
    // Feet, waist and head height; then down just ahead of the front foot.
    wall_check_ray = add_check_ray(flip_base, "WallCheckRay", {0, half.y - 2}, {reach, half.y - 2});
    wall_check_2_ray = add_check_ray(flip_base, "WallCheck2Ray", {0, 0}, {reach, 0});
    wall_check_3_ray = add_check_ray(flip_base, "WallCheck3Ray", {0, 2 - half.y}, {reach, 2 - half.y});
    fall_check_ray = add_check_ray(flip_base, "FallCheckRay", {half.x + 1, half.y - 2}, {half.x + 1, half.y + 4});
}

SnarvelDriller::~SnarvelDriller() = default;

void SnarvelDriller::_enemy_ready() {
    // The hero's shots find the driller through its hurt area only.
    if (detection_area) detection_area->remove_meta(GameNames::TAG_ENEMY_ROOT);
    if (hurt_area) ObjectTag::set(hurt_area, GameNames::TAG_ENEMY_ROOT, this);
    move_direction = facing();
    if (sprite) sprite->play("idle");
}

void SnarvelDriller::_enemy_physics_process(double delta_sec) {
    if (is_dead || !is_on_screen()) return;
    // The step time is a factor of the velocity itself, so the pace depends on the step rate: a
    // move_speed of 1200 gives 20 px/s at 60 steps a second but 40 px/s at 30.
    velocity.x = move_speed * move_direction * static_cast<float>(delta_sec);
    velocity.y = 0;
    move_and_slide();
    if (must_turn({wall_check_ray, wall_check_2_ray, wall_check_3_ray}, fall_check_ray)) {
        // Taken from the facing rather than by negating move_direction, so travel and sprite agree
        // after each turn.
        move_direction = -facing();
        flip(move_direction);
    }
}

void SnarvelDriller::take_damage(int amount, engine::Vec2 damage_direction, double knockback_force) {
    // Checked before the helmet, so a hit off screen cannot use it up.
    if (is_dead || !is_on_screen()) return;
    if (helmet.absorb(*this, damage_direction, knockback_force, "without_helmet", get_tree()->root())) return;
    Enemy::take_damage(amount, damage_direction, knockback_force);
}

void SnarvelDriller::dead(engine::Vec2 knockback_direction) {
    helmet.disarm();
    Enemy::dead(knockback_direction);
}

}  // namespace game
