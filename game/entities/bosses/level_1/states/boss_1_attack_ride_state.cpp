/*
 * Shuttles the boss between two walls while a coroutine drops rockets alongside. Each physics step
 * accelerates the boss in the current direction, moves it and flips the direction when the ray on
 * that side hits. The frame step only runs down the dust timer, which the charge reads and rearms.
 * The rocket loop shares just the spawning flag with the rest: entry raises it before starting the
 * loop, and exit clears it.
 */
#include "game/entities/bosses/level_1/states/boss_1_attack_ride_state.h"

#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/global/pool_manager.h"

namespace game {

Boss1AttackRideState::Boss1AttackRideState() : Boss1State("AttackRide", "Riding") {}

void Boss1AttackRideState::on_enter(const engine::Variant&) {
    spawning_ = true;
    if (engine::AnimatedSprite2D* sprite = wheel()) {
        sprite->stop();
        sprite->set_visible(true);
        sprite->play("default");
    }
    play(body(), "ride");
    stop(machinegun());
    stop(flametower());
    if (left_raycast) left_raycast->target_position = {RAY_REACH_PX, 0};
    if (right_raycast) right_raycast->target_position = {-RAY_REACH_PX, 0};
    run_task(drop_rockets());
}

engine::Task Boss1AttackRideState::drop_rockets() {
    BossLevel1* owner = boss();
    if (!owner) co_return;
    co_await BossLevel1::pausable_wait(owner->stage_2_rocket_spawn_start_delay);
    // The flag is read between waits, so clearing it ends the loop at its next check and does not
    // shorten a wait in progress.
    for (int i = 0; i < owner->stage_2_rocket_count && spawning_; ++i) {
        owner->spawn_rocket(owner->level_point(BossLevel1::ROCKET_DROP_POINT),
                            {owner->stage_2_rocket_fall_start_speed, owner->stage_2_rocket_fall_acceleration,
                             owner->stage_2_rocket_fall_max_speed, owner->stage_2_rocket_damage},
                            Boss1Rocket::Direction::DOWN, 0.0);
        co_await BossLevel1::pausable_wait(owner->stage_2_rocket_delay);
    }
}

void Boss1AttackRideState::exit() { spawning_ = false; }

BaseState* Boss1AttackRideState::process(double delta) {
    // Runs during the roll back too and stops at zero, so a charge that begins after a longer roll
    // back than `dust_time` raises dust on its first step.
    dust_timer_ = std::max(0.0, dust_timer_ - delta);
    return nullptr;
}

void Boss1AttackRideState::set_animation_speed(double speed) const {
    for (engine::AnimatedSprite2D* sprite : {body(), wheel()}) {
        if (sprite) sprite->set_speed_scale(speed);
    }
}

BaseState* Boss1AttackRideState::physics_process(double delta) {
    BossLevel1* owner = boss();
    if (!owner) return nullptr;
    // The two directions are separate tests, not if/else. A step that hits the left wall clears
    // the flag and goes straight on into the roll back, moving the boss a second time; a step that
    // hits the right wall leaves the charge to the next step.
    if (riding_left_) {
        set_animation_speed(CHARGE_ANIMATION_SPEED);
        owner->velocity.x = static_cast<float>(owner->my_move_toward(owner->velocity.x, -owner->stage_2_move_forward_speed,
                                                                     owner->stage_2_move_forward_acceleration * delta));
        owner->move_and_slide();
        if (dust_timer_ <= 0) {
            if (owner->dust_spawn_point) PoolManager::get().spawn_dust(owner->dust_spawn_point->global_position(), true);
            dust_timer_ = dust_time;
            BossLevel1::play_sound(owner->ride_sound);
        }
        if (left_raycast && left_raycast->is_colliding()) {
            // Dropping the speed to zero lets the roll back build up from rest instead of first
            // braking the charge.
            owner->velocity.x = 0;
            riding_left_ = false;
        }
    }
    if (!riding_left_) {
        set_animation_speed(1.0);
        owner->velocity.x = static_cast<float>(owner->my_move_toward(
            owner->velocity.x, owner->stage_2_move_backward_speed, owner->stage_2_move_backward_acceleration * delta));
        owner->move_and_slide();
        if (right_raycast && right_raycast->is_colliding()) {
            owner->velocity.x = 0;
            riding_left_ = true;
        }
    }
    return nullptr;
}

}  // namespace game
