/*
 * Sets the sprites for one of four fixed poses, chosen at construction, and starts no task and
 * signals no completion. Leaving the pose matters only for the crane, whose body animation is
 * halted on a set frame.
 */
#include "game/entities/bosses/level_1/states/boss_1_pose_state.h"

#include "engine/render/animated_sprite_2d.h"

namespace game {

namespace {
// One string serves as both state name and debug label, so renaming the label also renames the
// state. The final return covers values outside the enum.
const char* state_name(Boss1PoseState::Pose pose) {
    switch (pose) {
        case Boss1PoseState::Pose::IDLE: return "Idle";
        case Boss1PoseState::Pose::DIALOGUE: return "Dialogue";
        case Boss1PoseState::Pose::RIDE: return "Riding";
        case Boss1PoseState::Pose::ATTACK_CRANE: return "Attack ball";
    }
    return "";
}
}  // namespace

Boss1PoseState::Boss1PoseState(Pose pose) : Boss1State(state_name(pose), state_name(pose)), pose_(pose) {}

void Boss1PoseState::on_enter(const engine::Variant&) {
    switch (pose_) {
        case Pose::IDLE:
            show_wheel(false);
            for (engine::AnimatedSprite2D* sprite : {body(), machinegun(), flametower()}) play(sprite, "idle");
            break;
        case Pose::DIALOGUE:
            show_wheel(false);
            play(body(), "dialogue");
            stop(machinegun());
            stop(flametower());
            break;
        case Pose::RIDE:
            show_wheel(true);
            play(wheel(), "default");
            play(body(), "ride");
            play(machinegun(), "idle");
            play(flametower(), "idle");
            break;
        case Pose::ATTACK_CRANE:
            // Entry puts the body on this draw layer and exit does not change it back.
            if (body()) body()->set_z_index(CRANE_Z_INDEX);
            play(body(), "attack_crane");
            break;
    }
}

void Boss1PoseState::exit() {
    if (pose_ != Pose::ATTACK_CRANE || !body()) return;
    body()->stop();
    // Set after stop(), so that the resting frame is the last thing applied to the sprite.
    body()->set_frame(CRANE_REST_FRAME);
}

}  // namespace game
