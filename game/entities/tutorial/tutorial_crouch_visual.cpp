/*
 * Demonstrates crouching: the figure is put at the start marker, plays "idle" and "crouch", then
 * crawls to the end marker at move_speed. _ready() removes a figure that lacks a marker, and each
 * pass looks both up again.
 */
#include "game/entities/tutorial/tutorial_crouch_visual.h"

#include "engine/core/log.h"
#include "engine/render/animated_sprite_2d.h"

namespace game {

TutorialCrouchVisual::TutorialCrouchVisual(std::string name) : TutorialVisual(std::move(name), SCENE_PATH, false) {}

void TutorialCrouchVisual::_ready() {
    TutorialVisual::_ready();
    if (!marker(start_point) || !marker(end_point)) {
        engine::warning("crouch figure '{}': the markers start_point and end_point are both needed; it is left out", name());
        queue_free();
    }
}

void TutorialCrouchVisual::on_entered() { stand_idle_under(start_point); }

engine::Task TutorialCrouchVisual::demonstration_pass(int number, bool* go_on) {
    const auto start = marker(start_point);
    const auto end = marker(end_point);
    if (start) animator->set_position(*start);
    co_await play_to_end("idle", number, go_on);
    co_await play_to_end("crouch", number, go_on);
    // Tested after the two animations, so they are still asked for when a marker is gone; the
    // crawl below needs the end position.
    if (!start || !end) {
        *go_on = false;
        co_return;
    }
    co_await move_to("crouch_walk", *end, move_speed, number, go_on);
}

}  // namespace game
