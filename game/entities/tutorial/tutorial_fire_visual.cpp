/*
 * Runs a hop with a shot at its top as one timed coroutine. The pass sets the pace through its
 * waits, while two independent tweens do the moving: _hop drives the figure's height and _shot the
 * projectile's flight and fade. Both work from the rest positions that _ready() records, and
 * on_exited() stops them and puts figure and projectile back there.
 */
#include "game/entities/tutorial/tutorial_fire_visual.h"

#include "engine/core/tween.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"

namespace game {

namespace {
// In front of the armoured figure's arm cannon.
constexpr engine::Vec2 PROJECTILE_AT{12, -15};

// Takes the pointer by reference to empty it as well as stop the tween; a null pointer is
// accepted.
void kill(std::shared_ptr<engine::Tween>& tween) {
    if (tween) tween->kill();
    tween.reset();
}
}  // namespace

TutorialFireVisual::TutorialFireVisual(std::string name) : TutorialVisual(std::move(name), SCENE_PATH, true) {
    projectile = create_child<engine::Sprite2D>("Projectile");
    projectile->set_texture(engine::Assets::texture(PROJECTILE_TEXTURE));
    projectile->set_position(PROJECTILE_AT);
}

void TutorialFireVisual::_ready() {
    TutorialVisual::_ready();
    _start = animator->position();
    if (projectile) {
        // Where the shot starts when the figure stands at _start; shoot() shifts it by the height
        // of the hop.
        _projectile_start = projectile->position();
        projectile->hide();
    }
}

void TutorialFireVisual::on_entered() {
    if (has_animation("idle")) animator->play("idle");
}

void TutorialFireVisual::on_exited() {
    // Stopped before the positions are restored, or a running tween would move the figure away
    // again.
    stop_tweens();
    animator->set_position(_start);
    if (projectile) {
        projectile->hide();
        projectile->set_position(_projectile_start);
    }
}

void TutorialFireVisual::stop_tweens() {
    kill(_hop);
    kill(_shot);
}

engine::Task TutorialFireVisual::demonstration_pass(int number, bool* go_on) {
    const auto play = [this](const char* animation) {
        if (has_animation(animation)) animator->play(animation);
    };
    // Starts from the exact rest position, so an offset left by an earlier hop is not carried
    // over.
    animator->set_position(_start);
    play("idle");
    co_await wait_and_test(loop_pause, number, go_on);
    if (!*go_on) co_return;
    play("jump");
    // Up is towards smaller y: a start of 100 and a hop_height of 22 give a target of 78.
    hop_to(_start.y - hop_height, hop_up_time);
    co_await wait_and_test(hop_up_time, number, go_on);
    if (!*go_on) co_return;
    play("fire");
    // The pass does not wait for the shot: by default it flies for 0.45 s, longer than the 0.25 s
    // hold, so it is still moving as the figure falls.
    shoot();
    co_await wait_and_test(hop_hold_time, number, go_on);
    if (!*go_on) co_return;
    play("fall");
    hop_to(_start.y, hop_down_time);
    co_await wait_and_test(hop_down_time, number, go_on);
    if (!*go_on) co_return;
    play("landing");
    co_await wait_and_test(landing_time, number, go_on);
}

void TutorialFireVisual::hop_to(float y, double seconds) {
    // The rise must be gone before the fall begins, since both write the same coordinate.
    kill(_hop);
    _hop = create_tween();
    engine::AnimatedSprite2D* figure = animator;
    // Drives y alone; the setter reads x afresh at each step and keeps it.
    _hop->tween_property<float>(
            figure, [figure] { return figure->position().y; },
            [figure](const float& value) { figure->set_position({figure->position().x, value}); }, y, seconds)
        ->set_trans(engine::TransitionType::SINE);
}

// The shot leaves from the raised figure: its start is shifted by the figure's offset from
// its own start.
void TutorialFireVisual::shoot() {
    if (!projectile) return;
    kill(_shot);
    // Negative while the figure is up: at 22 px of height it is -22, so a shot resting at y = -15
    // starts at -37.
    const float raised = animator->position().y - _start.y;
    projectile->set_position({_projectile_start.x, _projectile_start.y + raised});
    // The previous shot faded to 0, so without this the next one would be invisible.
    projectile->set_opacity(1.0);
    projectile->show();
    _shot = create_tween();
    // Flight and fade must run together; in sequence the fade's delay would count from the end of
    // the flight.
    _shot->set_parallel(true);
    engine::Sprite2D* shot = projectile;
    _shot->tween_property<float>(
        shot, [shot] { return shot->position().x; }, [shot](const float& value) { shot->set_position({value, shot->position().y}); },
        _projectile_start.x + projectile_distance, projectile_time);
    auto* item = static_cast<engine::CanvasItem*>(shot);
    // With a projectile_time of 0.45 s the fade waits 0.7 * 0.45 = 0.315 s and lasts 0.135 s,
    // ending together with the flight.
    _shot->tween_property(item, &engine::CanvasItem::opacity, &engine::CanvasItem::set_opacity, 0.0,
                          (1.0 - PROJECTILE_FADE_FROM) * projectile_time)
        ->set_delay(PROJECTILE_FADE_FROM * projectile_time);
}

}  // namespace game
