/*
 * Plays a figure's animations one after another and then waits, using the base class for playing,
 * waiting and the go_on test.
 */
#include "game/entities/tutorial/tutorial_action_visual.h"

#include "engine/render/animated_sprite_2d.h"

namespace game {

TutorialActionVisual::TutorialActionVisual(std::string name)
    : TutorialVisual(std::move(name), SCENE_PATH, false) {}

void TutorialActionVisual::on_entered() {
    // The empty test must come first, as front() on an empty vector is undefined.
    if (!animations.empty() && has_animation(animations.front())) animator->play(animations.front());
}

engine::Task TutorialActionVisual::demonstration_pass(int number, bool* go_on) {
    for (const std::string& animation : animations) co_await play_to_end(animation, number, go_on);
    co_await wait_and_test(loop_pause, number, go_on);
}

}  // namespace game
