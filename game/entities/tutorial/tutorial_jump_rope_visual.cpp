/*
 * Demonstrates a jump to a rope and the way along it: after "idle" at the start marker, the figure
 * moves to the jump marker at move_speed times JUMP_SPEED_FACTOR, then to the end marker at plain
 * move_speed.
 */
#include "game/entities/tutorial/tutorial_jump_rope_visual.h"

#include "engine/core/log.h"
#include "engine/render/animated_sprite_2d.h"

namespace game {

TutorialJumpRopeVisual::TutorialJumpRopeVisual(std::string name) : TutorialVisual(std::move(name), SCENE_PATH, false) {}

void TutorialJumpRopeVisual::_ready() {
    TutorialVisual::_ready();
    if (!marker(start_point) || !marker(jump_point) || !marker(end_point)) {
        engine::warning("rope figure '{}': the markers start_point, jump_point and end_point are all needed; it is left out",
                        name());
        // Without all three markers each pass would stop after "idle".
        queue_free();
    }
}

void TutorialJumpRopeVisual::on_entered() { stand_idle_under(start_point); }

engine::Task TutorialJumpRopeVisual::demonstration_pass(int number, bool* go_on) {
    const auto start = marker(start_point);
    const auto jump = marker(jump_point);
    const auto end = marker(end_point);
    if (start) animator->set_position(*start);
    co_await play_to_end("idle", number, go_on);
    // Both moves below dereference their markers, so a missing one ends the pass here and clears
    // go_on for the caller.
    if (!start || !jump || !end) {
        *go_on = false;
        co_return;
    }
    co_await move_to("jump", *jump, JUMP_SPEED_FACTOR * move_speed, number, go_on);
    co_await move_to("rope", *end, move_speed, number, go_on);
}

}  // namespace game
