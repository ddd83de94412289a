/*
 * Plays the loss of one arm, with the constructor argument choosing the state's name, the sprite
 * to hide and the debris scene. Entry sets the pose and starts a coroutine that does the rest on a
 * timer. Nothing in that coroutine tests whether the state is still current, so it runs through to
 * the completion signal.
 */
#include "game/entities/bosses/level_1/states/boss_1_blow_off_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_1/boss_1_debris.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/global/spawn_helper.h"

namespace game {

Boss1BlowOffState::Boss1BlowOffState(Arm arm)
    : Boss1State(arm == Arm::MACHINEGUN ? "BlowMachinegun" : "BlowFlametower",
                 arm == Arm::MACHINEGUN ? "Blow Machinegun" : "Blow Flametower"),
      arm_(arm) {}

void Boss1BlowOffState::on_enter(const engine::Variant&) {
    show_wheel(false);
    play(body(), "dialogue");
    if (BossLevel1* owner = boss()) BossLevel1::play_sound(owner->blow_sound);
    // Losing the flame tower leaves the machine gun's animation alone, while the flame tower is
    // stopped in both cases.
    if (arm_ == Arm::MACHINEGUN) stop(machinegun());
    stop(flametower());
    run_task(blow());
}

engine::Task Boss1BlowOffState::blow() {
    for (engine::AnimatedSprite2D* explosion : animators) {
        explosion->play("default");
        co_await BossLevel1::pausable_wait(EXPLOSION_GAP_SEC);
    }
    // One more gap lets the last explosion show before the arm vanishes: with 4 animators the
    // sprite is hidden after 4 x 0.3 + 0.3 = 1.5 s.
    co_await BossLevel1::pausable_wait(EXPLOSION_GAP_SEC);
    engine::AnimatedSprite2D* part = arm_ == Arm::MACHINEGUN ? machinegun() : flametower();
    if (part) part->set_visible(false);
    auto made = engine::SceneRegistry::instance().instantiate(arm_ == Arm::MACHINEGUN ? Boss1Debris::MACHINEGUN_SCENE
                                                                                      : Boss1Debris::FLAMETOWER_SCENE);
    engine::Node* container = SpawnHelper::get_container();
    // If the scene has another root type or there is no container, `made` keeps the node and
    // destroys it on return; the state still completes.
    if (auto* arm = dynamic_cast<Boss1Debris*>(made.get()); arm && container) {
        made.release();
        arm->set_scale({-1, 1});
        arm->velocity = ARM_VELOCITY;
        container->add_child_node(std::unique_ptr<engine::Node>(arm));
        const BossLevel1* owner = boss();
        // Placed once it has a parent, since a global position depends on the parent's transform.
        arm->set_global_position(hand_spawn_point ? hand_spawn_point->global_position()
                                                  : (owner ? owner->global_position() : engine::Vec2()));
    }
    change_state_done.emit();
}

}  // namespace game
