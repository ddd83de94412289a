/*
 * Launches three rockets from a coroutine that sets the body's frame by hand to match each launch.
 * Entry reads the optional pause from its parameters, freezes the body on the first frame and
 * hands the current entry id to the coroutine. That id is compared after each wait, so a burst
 * from an earlier entry neither fires nor completes in a later one.
 */
#include "game/entities/bosses/level_1/states/boss_1_rocket_strike_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_1/boss_1_rocket.h"
#include "game/entities/bosses/level_1/boss_level_1.h"

namespace game {

Boss1RocketStrikeState::Boss1RocketStrikeState() : Boss1State("RocketStrike", "Rocket Strike") {}

void Boss1RocketStrikeState::on_enter(const engine::Variant& params) {
    spawning_ = true;
    show_wheel(false);
    if (engine::AnimatedSprite2D* sprite = body()) {
        sprite->play("rocket_strike");
        // play() selects the animation and pause() holds it, leaving frames 1 to 3 for strike() to
        // show.
        sprite->pause();
        sprite->set_frame(0);
    }
    stop(machinegun());
    stop(flametower());
    const auto* options = params.get_if<engine::Dictionary>();
    // Parameters that are not a dictionary, or lack the key, mean no pause.
    const bool pause_first = options && options->get(PARAM_DELAY, false).as_bool();
    run_task(strike(enter_id, pause_first));
}

engine::Task Boss1RocketStrikeState::strike(int64_t entry, bool pause_first) {
    if (pause_first) {
        co_await BossLevel1::pausable_wait(OPENING_PAUSE_SEC);
        if (!is_enter_actual(entry)) co_return;
    }
    // Counts from 1 because frame 0 is the resting one: i = 2 shows frame 2 and uses spawn point
    // index 1.
    for (int i = 1; i <= 3; ++i) {
        if (!is_enter_actual(entry)) co_return;
        BossLevel1* owner = boss();
        if (!spawning_ || !owner) continue;
        if (engine::AnimatedSprite2D* sprite = body()) sprite->set_frame(i);
        const engine::Node2D* point = rocket_spawn_points[size_t(i - 1)];
        owner->spawn_rocket(point ? point->global_position() : owner->global_position(),
                            {owner->stage_1_rocket_start_speed, owner->stage_1_rocket_acceleration,
                             owner->stage_1_rocket_max_speed, owner->damage},
                            Boss1Rocket::Direction::UP, 0.0);
        BossLevel1::play_sound(owner->rocket_launch_sound);
        co_await BossLevel1::pausable_wait(owner->stage_1_rocket_launch_delay);
    }
    // The launch delay also follows the third rocket, so completion comes one delay after it.
    if (!is_enter_actual(entry)) co_return;
    change_state_done.emit();
}

void Boss1RocketStrikeState::exit() { spawning_ = false; }

}  // namespace game
