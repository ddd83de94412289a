/*
 * Runs one bomb throw as a coroutine. A tween moves the bomb along arc_point() while the pass
 * waits for throw_time, so the two are matched by that shared duration and not by a signal. The
 * burst is different: the blast's finished signal sets _blast_over, which the pass polls. _ready()
 * removes a figure without a target, and on_exited() stops the flight and hides both sprites.
 */
#include "game/entities/tutorial/tutorial_bomb_visual.h"

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"

namespace game {

namespace {
// The bomb leaves from the armoured figure's arm, facing right; mirrored when it faces left.
constexpr engine::Vec2 HAND{10, -16};
}  // namespace

TutorialBombVisual::TutorialBombVisual(std::string name) : TutorialVisual(std::move(name), SCENE_PATH, true) {
    const auto sheet = engine::Assets::sprite_frames(BOMB_SHEET);
    bomb = create_child<engine::AnimatedSprite2D>("Bomb");
    bomb->set_sprite_frames(sheet);
    blast = create_child<engine::AnimatedSprite2D>("Blast");
    blast->set_sprite_frames(sheet);
    bomb->hide();
    blast->hide();
    blast->animation_finished.connect(this, [this] { _blast_over = true; });
}

engine::Vec2 TutorialBombVisual::arc_point(engine::Vec2 from, engine::Vec2 to, float height, float t) {
    const engine::Vec2 line = from + (to - from) * t;
    // The added term is 0 at both ends and equals the height at t = 0.5, since 4 * 0.5 * 0.5 = 1.
    // With a height of 28 the point at t = 0.25 is 21 px above the line; it is subtracted because
    // y grows downward.
    return {line.x, line.y - 4.0f * height * t * (1.0f - t)};
}

void TutorialBombVisual::_ready() {
    TutorialVisual::_ready();
    if (!marker(target_point)) {
        engine::warning("bomb figure '{}': the marker target_point is needed; it is left out", name());
        queue_free();
        return;
    }
    face(*marker(target_point));
}

void TutorialBombVisual::face(engine::Vec2 target) {
    const bool left = target.x < animator->position().x;
    animator->set_flip_h(left);
    // The hand is mirrored with the sprite: a figure at x = 100 throws from 110 facing right and
    // from 90 facing left.
    _hand = animator->position() + engine::Vec2{left ? -HAND.x : HAND.x, HAND.y};
}

void TutorialBombVisual::on_entered() {
    if (has_animation("idle")) animator->play("idle");
}

void TutorialBombVisual::on_exited() {
    // Hiding the bomb would not stop its tween, which would go on moving it.
    stop_throw();
    bomb->hide();
    blast->stop();
    blast->hide();
}

void TutorialBombVisual::stop_throw() {
    if (_throw) _throw->kill();
    _throw.reset();
}

engine::Task TutorialBombVisual::demonstration_pass(int number, bool* go_on) {
    // Looked up in each pass instead of being kept from _ready(), so the throw aims at what the
    // path yields now.
    const auto target = marker(target_point);
    if (!target) {
        *go_on = false;
        co_return;
    }
    if (has_animation("idle")) animator->play("idle");
    co_await wait_and_test(loop_pause, number, go_on);
    if (!*go_on) co_return;
    if (has_animation("fire")) animator->play("fire");
    throw_at(*target);
    co_await wait_and_test(throw_time, number, go_on);
    if (!*go_on) co_return;
    bomb->hide();
    blast->set_position(*target);
    blast->show();
    if (has_animation("idle")) animator->play("idle");
    // Cleared before play(), so the end of an earlier blast cannot cut this one short.
    _blast_over = false;
    blast->play("death");
    // The blast lasts as long as its frames; short waits keep leaving responsive.
    while (!_blast_over && *go_on) co_await wait_and_test(0.05, number, go_on);
    blast->hide();
}

void TutorialBombVisual::throw_at(engine::Vec2 target) {
    stop_throw();
    // Must precede the next line, because face() computes _hand.
    face(target);
    bomb->set_position(_hand);
    bomb->show();
    bomb->play("default");
    _throw = create_tween();
    // The tween works on copies, so the arc stays the same if _hand or throw_height changes during
    // the flight.
    const engine::Vec2 from = _hand;
    const float height = throw_height;
    engine::AnimatedSprite2D* flying = bomb;
    _throw->tween_method<float>([flying, from, target, height](const float& t) { flying->set_position(arc_point(from, target, height, t)); },
                                0.0f, 1.0f, throw_time);
}

}  // namespace game
