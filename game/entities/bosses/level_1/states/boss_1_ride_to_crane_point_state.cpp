/*
 * Runs two coroutines side by side, one looping explosions and one starting the ride after a
 * delay, while the frame and physics steps track when each half is over. The frame step measures
 * the blowing time and the physics step moves the boss and watches the right ray. Each raises its
 * own flag, and completion is signalled from the frame step once both are up. The explosion loop
 * reads the same flags and ends as soon as either is up.
 */
#include "game/entities/bosses/level_1/states/boss_1_ride_to_crane_point_state.h"

#include "engine/audio/audio_library.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/global/audio_manager.h"

namespace game {

Boss1RideToCranePointState::Boss1RideToCranePointState() : Boss1State("RideToCranePoint", "Riding to crane point") {}

void Boss1RideToCranePointState::on_enter(const engine::Variant&) {
    blowing_elapsed_ = 0.0;
    if (BossLevel1* owner = boss()) owner->velocity.x = 0;
    // The sprites stay frozen until start_ride() plays them again.
    pause_riding_sprites();
    if (right_raycast) right_raycast->target_position = {-RAY_REACH_PX, 0};
    run_task(explode());
    run_task(start_ride());
}

void Boss1RideToCranePointState::pause_riding_sprites() const {
    for (engine::AnimatedSprite2D* sprite : {wheel(), body()}) {
        if (sprite) sprite->pause();
    }
}

engine::Task Boss1RideToCranePointState::explode() {
    BossLevel1* owner = boss();
    if (!owner) co_return;
    const AudioManager::Clip loop = engine::AudioLibrary::get().load(owner->blow_sound);
    AudioManager::get().play_loop_audio(loop);
    // The flags are read only after a full pass, so the explosions can overrun: with 4 animators a
    // pass takes 0.8 s, and a blowing time of 3 s is noticed at about 3.2 s.
    do {
        for (engine::AnimatedSprite2D* explosion : blow_points_animators) {
            explosion->play("default");
            co_await BossLevel1::pausable_wait(EXPLOSION_GAP_SEC);
        }
        // An empty list has no wait in its pass, so without this break the loop would spin and
        // block the game.
        if (blow_points_animators.empty()) break;
    } while (!blowing_finished_ && !ride_ended_);
    AudioManager::get().stop_loop_audio();
}

engine::Task Boss1RideToCranePointState::start_ride() {
    co_await BossLevel1::pausable_wait(RIDE_START_SEC);
    // The charge of the attack ride runs these sprites at triple speed and does not restore it on
    // exit, so normal speed is set here.
    for (engine::AnimatedSprite2D* sprite : {body(), wheel()}) {
        if (sprite) sprite->set_speed_scale(1.0);
    }
    play(body(), "ride");
    play(wheel(), "default");
    riding_ = true;
}

BaseState* Boss1RideToCranePointState::process(double delta) {
    if (!blowing_finished_) {
        blowing_elapsed_ = std::min(blowing_time, blowing_elapsed_ + delta);
        // The tolerance accepts a sum of deltas that rounding leaves a hair under `blowing_time`.
        if (blowing_elapsed_ >= blowing_time - 1e-9) blowing_finished_ = true;
    }
    complete_when_done();
    return nullptr;
}

BaseState* Boss1RideToCranePointState::physics_process(double delta) {
    BossLevel1* owner = boss();
    if (!owner) return nullptr;
    if (riding_) {
        owner->velocity.x = static_cast<float>(owner->my_move_toward(
            owner->velocity.x, owner->stage_2_move_backward_speed, owner->stage_2_move_backward_acceleration * delta));
        owner->move_and_slide();
    }
    // Checked even before the ride starts, so a boss already touching the wall counts as arrived.
    if (right_raycast && right_raycast->is_colliding()) {
        owner->velocity.x = 0;
        riding_ = false;
        ride_ended_ = true;
        pause_riding_sprites();
    }
    return nullptr;
}

void Boss1RideToCranePointState::complete_when_done() {
    // Called on each frame step, hence the latch: without it the signal would be emitted again
    // every frame after completion.
    if (completed_ || !blowing_finished_ || !ride_ended_) return;
    completed_ = true;
    change_state_done.emit();
}

}  // namespace game
