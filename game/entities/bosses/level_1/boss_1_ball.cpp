/*
 * Moves the ball in one of three ways chosen by flags: circling on the spot, steering to
 * target_position, or falling under gravity. Callers set the mode, _physics_process carries it out
 * and reports back through preparation_done, move_done and on_collision. Harm to the hero runs
 * beside this: the hit box signals tell contact_ who is touched, and _process feeds it time and
 * position. dead() cancels the first two modes and cuts the contact, after which _process just
 * waits for the ball to leave the screen.
 */
#include "game/entities/bosses/level_1/boss_1_ball.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/entities/player/player.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"

namespace game {

namespace {
constexpr float RAY_REACH_PX = 320;

// The ray stays disabled because the wall queries cast it on demand with force_raycast_update. A
// negative reach points it left.
engine::RayCast2D* wall_ray(engine::Node* parent, const char* name, float reach) {
    auto* ray = parent->create_child<engine::RayCast2D>(name);
    ray->target_position = {reach, 0};
    ray->collision_mask = BossLevel1::SOLID_LAYER;
    ray->set_enabled(false);
    return ray;
}
}  // namespace

Boss1Ball::Boss1Ball() : engine::CharacterBody2D("Stage3Ball") {
    // Seen by nothing (the hero's shots pass it); it lands on the floor.
    set_collision_layer(0);
    set_collision_mask(BossLevel1::SOLID_LAYER);
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(RADIUS));
    sprite = create_child<engine::AnimatedSprite2D>("Sprite");
    sprite->set_sprite_frames(engine::Assets::sprite_frames("sprites/bosses/boss_1_ball"));
    sprite->set_autoplay("default");
    hit_box = create_child<engine::Area2D>("HitBox");
    hit_box->set_collision_layer(0);
    hit_box->set_collision_mask(BossLevel1::HERO_LAYER);
    // One pixel smaller than the body, so the hero has to overlap the ball's edge slightly before
    // it hurts.
    hit_box->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(RADIUS - 1));
    left_raycast = wall_ray(this, "LeftRayCast", -RAY_REACH_PX);
    right_raycast = wall_ray(this, "RightRayCast", RAY_REACH_PX);
    visible_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    visible_notifier->set_rect({-RADIUS, -RADIUS, 2 * RADIUS, 2 * RADIUS});
}

void Boss1Ball::_ready() {
    is_dead = false;
    hit_box->body_entered.connect(this, &Boss1Ball::on_hit_box_entered);
    hit_box->body_exited.connect(this, &Boss1Ball::on_hit_box_exited);
    set_position(REST_POSITION);
}

void Boss1Ball::on_hit_box_entered(engine::Node2D* body) {
    if (!body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    contact_.enter(body);
    // Entry hits at once only with the timer at 0; otherwise any later hit is left to
    // contact_.update in _process.
    if (contact_.timer() == 0.0) contact_.hit(global_position(), damage, knockback, SOURCE);
}

void Boss1Ball::on_hit_box_exited(engine::Node2D* body) {
    if (body && body->is_in_group(GameNames::GROUP_PLAYER)) contact_.leave();
}

void Boss1Ball::_process(double delta_sec) {
    if (is_dead) {
        if (!visible_notifier->is_on_screen()) queue_free();
        return;
    }
    contact_.update(delta_sec, global_position(), damage, knockback, SOURCE);
}

void Boss1Ball::_physics_process(double delta_sec) {
    // Kept from before the slide, because move_and_slide takes away the speed into the floor and
    // the bounce test below needs it.
    const engine::Vec2 start_velocity = velocity;
    if (is_gravity_active) velocity.y += static_cast<float>(GRAVITY * delta_sec);
    if (preparing_) {
        preparation_elapsed_ = std::min(preparation_duration, preparation_elapsed_ + delta_sec);
        // The spin quickens linearly: with the default 1 s and 12 turns per second, it runs at 6
        // per second after 0.5 s and makes about 6 turns in all. A duration of 0 skips the
        // division and ends at the first step.
        const double ramp = preparation_duration > 0 ? preparation_elapsed_ / preparation_duration : 1.0;
        preparation_angle_ += preparation_max_angular_speed * ramp * delta_sec;
        const float radius = static_cast<float>(preparation_radius_px);
        set_global_position(preparation_base_ + engine::Vec2(std::cos(float(preparation_angle_)), std::sin(float(preparation_angle_))) * radius);
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0 and
        // would otherwise need an eleventh.
        if (preparation_elapsed_ >= preparation_duration - 1e-9) {
            preparing_ = false;
            set_global_position(preparation_base_);
            preparation_done.emit();
            BossLevel1::play_sound(ball_fly_sound);
        }
        return;
    }
    if (is_need_move) {
        const engine::Vec2 to_goal = target_position - global_position();
        if (to_goal.length() < ARRIVE_PX) {
            velocity = {};
            // Cleared before the signal, so a listener that sets the next goal at once does not
            // have it cancelled here.
            is_need_move = false;
            move_done.emit();
            return;
        }
        // Velocity changes by at most 500 px/s per second, so the default 100 px/s takes 0.2 s
        // from rest.
        velocity = velocity.move_toward(to_goal.normalized() * static_cast<float>(move_speed),
                                        static_cast<float>(move_acceleration * delta_sec));
    }
    move_and_slide();
    if (get_slide_collision_count() > 0) {
        on_collision.emit(*get_slide_collision(0));
    } else if (is_on_floor() && is_gravity_active) {
        // A ball resting on the floor keeps touching it, though the slide reports no new contact
        // for a body at rest: the stage loop's waits for a landing end there too.
        engine::KinematicCollision2D resting;
        resting.position = global_position() + engine::Vec2(0, RADIUS);
        resting.normal = get_floor_normal();
        on_collision.emit(resting);
    }
    // A landing at 400 px/s passes the 300 limit and sends the ball up at 400 * 0.4 = 160.
    // bounces_ is not reset between falls, so max_bounces counts for the ball's whole life.
    if (is_on_floor() && bounces_ < max_bounces && start_velocity.y > min_bounce_speed) {
        velocity.y = static_cast<float>(-start_velocity.y * bounce_restitution);
        ++bounces_;
        BossLevel1::play_sound(ball_ground_sound);
        EventBus::get().camera_on_shake_start.emit();
    }
}

// Circles around the place the ball has now. A move in progress is dropped without move_done, and
// gravity stays off after the wind-up until something such as fall() turns it on.
void Boss1Ball::start_preparation() {
    preparation_elapsed_ = 0.0;
    preparation_angle_ = 0.0;
    preparation_base_ = global_position();
    is_gravity_active = false;
    is_need_move = false;
    velocity = {};
    preparing_ = true;
}

void Boss1Ball::fall() {
    is_gravity_active = true;
    run_task(play_landing_sound());
}

engine::Task Boss1Ball::play_landing_sound() {
    co_await engine::wait(on_collision);
    BossLevel1::play_sound(ball_fall_sound);
}

// The ray starts at the ball, so only a wall within 320 px of its present place is found. A wall
// at x = 40 gives 52: a ball centred there, with radius 10, keeps 2 px clear of it.
float Boss1Ball::get_left_raycast_position(float fallback) const {
    left_raycast->force_raycast_update();
    if (left_raycast->is_colliding()) return left_raycast->get_collision_point().x + WALL_INSET_PX;
    engine::warning("boss 1 ball: the left ray meets no wall; the room's left edge is used");
    return fallback + WALL_INSET_PX;
}

float Boss1Ball::get_right_raycast_position(float fallback) const {
    right_raycast->force_raycast_update();
    if (right_raycast->is_colliding()) return right_raycast->get_collision_point().x - WALL_INSET_PX;
    engine::warning("boss 1 ball: the right ray meets no wall; the room's right edge is used");
    return fallback - WALL_INSET_PX;
}

void Boss1Ball::dead() {
    is_dead = true;
    // Both modes must end, or they would override the throw: circling pins the position and a move
    // steers the velocity. From -150 px/s the ball rises for 0.3 s, about 22 px, then falls.
    preparing_ = false;
    is_need_move = false;
    velocity = DEAD_VELOCITY;
    is_gravity_active = true;
    Player::apply_projectile_z_index(this);
    set_collision_layer(0);
    set_collision_mask(0);
    hit_box->set_collision_mask(0);
    hit_box->body_entered.disconnect_owner(this);
    hit_box->body_exited.disconnect_owner(this);
    contact_.leave();
}

}  // namespace game
