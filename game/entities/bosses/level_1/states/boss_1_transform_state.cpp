/*
 * Runs one boss transformation by playing a single body animation and reporting when it is over.
 * on_enter subscribes on_body_finished to the body sprite's animation_finished and starts the
 * animation that fits kind_; the handler then emits change_state_done. The subscription lasts no
 * longer than the state: both the handler and exit drop it.
 */
#include "game/entities/bosses/level_1/states/boss_1_transform_state.h"

#include "engine/render/animated_sprite_2d.h"

namespace game {

namespace {
const char* state_name(Boss1TransformState::Kind kind) {
    switch (kind) {
        case Boss1TransformState::Kind::RIDE_TO_IDLE: return "Riding to Idle";
        case Boss1TransformState::Kind::IDLE_TO_RIDE: return "Idle to Riding";
        case Boss1TransformState::Kind::LOAD_MISSILES: return "Loading Rocket";
    }
    return "";
}
}  // namespace

Boss1TransformState::Boss1TransformState(Kind kind) : Boss1State(state_name(kind), state_name(kind)), kind_(kind) {}

void Boss1TransformState::on_enter(const engine::Variant&) {
    engine::AnimatedSprite2D* sprite = body();
    // Without a body sprite nothing is started, so change_state_done does not come from this
    // entry.
    if (!sprite) return;
    // Dropping an earlier subscription first keeps a second entry from handling one finish twice.
    sprite->animation_finished.disconnect_owner(this);
    sprite->animation_finished.connect(this, &Boss1TransformState::on_body_finished);
    switch (kind_) {
        case Kind::RIDE_TO_IDLE:
            show_wheel(false);
            sprite->play("ride_to_idle");
            stop(machinegun());
            stop(flametower());
            break;
        case Kind::IDLE_TO_RIDE:
            show_wheel(false);
            if (machinegun()) machinegun()->set_visible(false);
            if (flametower()) flametower()->set_visible(false);
            sprite->play_backwards("ride_to_idle");
            stop(machinegun());
            stop(flametower());
            break;
        case Kind::LOAD_MISSILES:
            sprite->play("load_missiles");
            break;
    }
}

void Boss1TransformState::on_body_finished() {
    // Unsubscribing comes before the emit, because a listener may change the state or enter this
    // one again at once.
    if (engine::AnimatedSprite2D* sprite = body()) sprite->animation_finished.disconnect_owner(this);
    change_state_done.emit();
}

// A transformation left before its end does not complete afterwards for somebody else's
// animation.
void Boss1TransformState::exit() {
    if (engine::AnimatedSprite2D* sprite = body()) sprite->animation_finished.disconnect_owner(this);
}

}  // namespace game
