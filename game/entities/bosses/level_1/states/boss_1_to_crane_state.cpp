/*
 * Turns the boss into the crane in stages linked by signals. Entry plays the transformation; its
 * end shows the ball and lets the physics step carry it past two markers; reaching the last one
 * frees the ball and wakes a coroutine that waits a little and completes the state. The ball stays
 * put until the moving flag is raised, although its first goal is set on entry.
 */
#include "game/entities/bosses/level_1/states/boss_1_to_crane_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_1/boss_1_ball.h"
#include "game/entities/bosses/level_1/boss_level_1.h"

namespace game {

Boss1ToCraneState::Boss1ToCraneState() : Boss1State("ToCrane", "To Crane") {}

void Boss1ToCraneState::on_enter(const engine::Variant&) {
    goal_ = ball_move_point_1;
    if (engine::AnimatedSprite2D* sprite = body()) {
        // Dropping an earlier connection first keeps a repeated entry from running the handler
        // twice.
        sprite->animation_finished.disconnect_owner(this);
        sprite->animation_finished.connect(this, &Boss1ToCraneState::on_body_finished);
    }
    show_wheel(false);
    if (machinegun()) machinegun()->set_visible(false);
    if (flametower()) flametower()->set_visible(false);
    play(body(), "to_crane");
    if (BossLevel1* owner = boss()) BossLevel1::play_sound(owner->transform_sound);
}

void Boss1ToCraneState::on_body_finished() {
    // The handler serves one finish only: the body is shared, and a later animation ending would
    // otherwise start the ball again.
    if (engine::AnimatedSprite2D* sprite = body()) sprite->animation_finished.disconnect_owner(this);
    BossLevel1* owner = boss();
    if (!owner || !owner->stage_3_ball) return;
    owner->stage_3_ball->set_z_index(BALL_Z_CARRIED);
    owner->stage_3_ball->set_visible(true);
    ball_moving_ = true;
    BossLevel1::play_sound(owner->ball_move_sound);
    // Started before the ball moves, so the coroutine is already waiting when the physics step
    // emits the signal.
    run_task(finish_after_release());
}

engine::Task Boss1ToCraneState::finish_after_release() {
    co_await engine::wait(ball_move_done);
    if (BossLevel1* owner = boss(); owner && owner->stage_3_ball) owner->stage_3_ball->set_z_index(BALL_Z_RELEASED);
    co_await BossLevel1::pausable_wait(AFTER_RELEASE_SEC);
    change_state_done.emit();
}

BaseState* Boss1ToCraneState::physics_process(double delta) {
    BossLevel1* owner = boss();
    if (!ball_moving_ || !owner || !owner->stage_3_ball) return nullptr;
    Boss1Ball* ball = owner->stage_3_ball;
    // The distance the ball may cover in this step, shared between both legs of the path.
    float budget = static_cast<float>(move_speed * delta);
    while (goal_) {
        const engine::Vec2 target = goal_->global_position();
        const engine::Vec2 at = ball->global_position();
        const float distance = at.distance_to(target);
        // Under 1 px the ball snaps to the marker, which also keeps the division away from zero.
        // With a budget of 5 px and the first marker 2 px off, the ball lands on it, 3 px remain,
        // and the next turn of the loop moves it 3 px towards the second.
        if (distance >= 1.0f && budget < distance) {
            ball->set_global_position(at + (target - at) / distance * budget);
            break;
        }
        ball->set_global_position(target);
        // At the first marker the second is approached in the same step.
        budget = goal_ == ball_move_point_1 ? std::max(0.0f, budget - distance) : 0.0f;
        // Without a second marker the first is the end of the path.
        if (goal_ == ball_move_point_1 && ball_move_point_2) {
            goal_ = ball_move_point_2;
            continue;
        }
        // Clearing the goal ends the loop, and clearing the flag stops later steps from pulling
        // the ball back once gravity has it.
        goal_ = nullptr;
        ball_moving_ = false;
        ball->is_gravity_active = true;
        ball_move_done.emit();
    }
    return nullptr;
}

}  // namespace game
