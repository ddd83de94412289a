/*
 * Alternates between walking and swinging in the physics step, while signals feed it the rest. The
 * attack area's signals keep `player_inside_` and the weak link to the hero up to date, and the
 * sprite's signals time the blow and end the swing. `attacking_` ties them together: it is set by
 * `attack()`, halts the physics step, and is cleared only when "attack" finishes, which also
 * starts the cool-down.
 */
#include "game/entities/enemy/snarvel_shovel/snarvel_with_shovel.h"

#include <algorithm>

#include "engine/audio/audio_library.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"

namespace game {

namespace {
constexpr engine::Vec2 BODY_SIZE{10, 16};
constexpr float RAY_REACH = 3.0f;
}  // namespace

SnarvelWithShovel::SnarvelWithShovel() : Enemy("SnarvelWithShovel") {
    build_parts(BODY_SIZE, {12, 16}, SPRITE_SHEET, "audio/sfx/enemy_dead");
    attack_sound = engine::AudioLibrary::get().load("audio/sfx/shovel_swing");
    flip_base = create_child<engine::Node2D>("FlipBase");
    const auto add_ray = [&](const char* ray_name, engine::Vec2 from, engine::Vec2 to) {
        auto* ray = flip_base->create_child<engine::RayCast2D>(ray_name);
        ray->set_position(from);
        ray->target_position = to;
        ray->collision_mask = SOLID_LAYER;
        // Cast on demand after each move.
        ray->set_enabled(false);
        return ray;
    };
    // Half is (5, 8), so the wall rays start at y 6, 0 and -6 and reach x 8, which is 3 px past
    // half the body's width. The drop ray runs from (6, 7) down to y 13.
    const engine::Vec2 half = BODY_SIZE * 0.5f;
    // Feet, waist and head height; a drop ahead of the front foot.
    wall_check_ray = add_ray("WallCheckRay", {0, half.y - 2}, {half.x + RAY_REACH, 0});
    wall_check_2_ray = add_ray("WallCheck2Ray", {0, 0}, {half.x + RAY_REACH, 0});
    wall_check_3_ray = add_ray("WallCheck3Ray", {0, -half.y + 2}, {half.x + RAY_REACH, 0});
    fall_check_ray = add_ray("FallCheckRay", {half.x + 1, half.y - 1}, {0, 6});
    attack_area = flip_base->create_child<engine::Area2D>("AttackArea");
    attack_area->set_collision_layer(ATTACK_AREA_LAYER);
    attack_area->set_collision_mask(HERO_LAYER);
    // Centred at x 12 and 16 wide, so it covers x 4 to 20 ahead of him.
    attack_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({16, 16}))
        ->set_position({half.x + 7, 0});
}

void SnarvelWithShovel::_enemy_ready() {
    direction_ = facing();
    if (attack_area) {
        attack_area->area_entered.connect(this, [this](engine::Area2D* area) {
            // Only areas tagged with the player's root count; others that enter or leave must not
            // change the reach flags.
            if (!ObjectTag::get(area, GameNames::TAG_PLAYER_ROOT)) return;
            player_inside_ = true;
            hero_in_reach_ = ObjectTag::get_as<engine::Node2D>(area, GameNames::TAG_PLAYER_ROOT);
        });
        attack_area->area_exited.connect(this, [this](engine::Area2D* area) {
            if (!ObjectTag::get(area, GameNames::TAG_PLAYER_ROOT)) return;
            player_inside_ = false;
            hero_in_reach_ = nullptr;
        });
    }
    if (sprite) {
        sprite->frame_changed.connect(this, [this] { on_frame_changed(); });
        sprite->animation_finished.connect(this, [this] { on_animation_finished(); });
        sprite->play("walk");
    }
}

void SnarvelWithShovel::_enemy_physics_process(double delta_sec) {
    // Counted ahead of the guard below, so that guard does not hold it back, and clamped to
    // exactly 0 for the equality test that permits a swing.
    if (cooldown_ > 0.0) cooldown_ = std::max(cooldown_ - delta_sec, 0.0);
    if (attacking_ || is_dead || !is_on_screen()) return;
    if (player_inside_) {
        velocity.x = 0;
        if (cooldown_ == 0.0) {
            attack();
            return;
        }
        play_unless_showing("attack_ready");
    } else {
        // The step time is multiplied in here, so the speed must be given 60 times larger at 60
        // steps a second: 1800 x 1 x 1/60 = 30.
        velocity.x = move_speed * direction_ * static_cast<float>(delta_sec);
        play_unless_showing("walk");
    }
    move_and_slide();
    // Checked after the move, so the rays are judged at the new position. `direction_` is read
    // back from the facing to keep the walk and the rays on the same side.
    if (must_turn({wall_check_ray, wall_check_2_ray, wall_check_3_ray}, fall_check_ray)) {
        flip(-facing());
        direction_ = facing();
    }
}

void SnarvelWithShovel::play_unless_showing(const char* animation) {
    // Called every step; playing the same animation again each time could keep it from advancing.
    if (sprite && sprite->animation() != animation) sprite->play(animation);
}

void SnarvelWithShovel::attack() {
    if (is_dead || !is_on_screen()) return;
    attacking_ = true;
    // Both flags are reset per swing, which allows one sound and one hit for each.
    did_damage_ = false;
    did_sound_ = false;
    if (sprite) sprite->play("attack");
}

void SnarvelWithShovel::on_frame_changed() {
    if (is_dead || !is_on_screen() || !attacking_) return;
    if (sprite->animation() != "attack" || sprite->frame() != STRIKE_FRAME) return;
    // The sound comes before the target test, so a swing that misses is still heard.
    if (!did_sound_) {
        did_sound_ = true;
        play_clip(attack_sound);
    }
    engine::Node2D* target = hero_in_reach_.get();
    // Reach is tested now and not when the swing began, so a hero who has stepped out is spared.
    // The link is weak and may be null by this time.
    if (!player_inside_ || !target || did_damage_) return;
    did_damage_ = true;
    if (auto* hero = dynamic_cast<PlayerDamageTarget*>(target)) {
        hero->take_damage(damage, global_position().direction_to(target->global_position()), knockback, telemetry_name());
    }
}

void SnarvelWithShovel::on_animation_finished() {
    // Has no on-screen check, unlike the strike: a swing that goes off screen must still end, or
    // `attacking_` would hold him still for good. The end of other animations is ignored.
    if (sprite->animation() != "attack") return;
    attacking_ = false;
    cooldown_ = attack_cooldown;
    sprite->play(player_inside_ ? "attack_ready" : "walk");
}

}  // namespace game
