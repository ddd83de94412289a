/*
 * Supplies the throw for the timed attacker: `release()` makes a wheel from its scene, aims it by
 * the thrower's horizontal scale and hands it to the scene tree. Position, velocity and spin are
 * set before the wheel joins the tree, because its `_ready` reads the spin to choose how to play
 * its animation.
 */
#include "game/entities/enemy/snarvel_wheel/snarvel_wheel.h"

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/scene/scene_registry.h"

namespace game {

SnarvelWheel::SnarvelWheel() : TimedAttacker("SnarvelWheel") {
    build_parts({10, 16}, {14, 16}, SPRITE_SHEET, "audio/sfx/enemy_dead");
    shoot_point = create_child<engine::Node2D>("ShootPoint");
    shoot_point->set_position({9, -4});
    shoot_sound = engine::AudioLibrary::get().load("audio/sfx/wheel_throw");
}

void SnarvelWheel::release() {
    play_clip(shoot_sound);
    std::unique_ptr<engine::Node> made = engine::SceneRegistry::instance().instantiate(wheel_scene);
    auto* wheel = dynamic_cast<Wheel*>(made.get());
    // On a wrong or failed scene, `made` frees whatever was built.
    if (!wheel) {
        engine::warning("Snarvel wheel thrower {}: wheel scene '{}' is no wheel", name(), wheel_scene);
        return;
    }
    // Facing left gives velocity (-260, -180) and spin -12 by default.
    const float sign = scale().x < 0 ? -1.0f : 1.0f;
    wheel->set_position(shoot_point ? shoot_point->global_position() : global_position());
    wheel->set_linear_velocity({throw_speed_x * sign, throw_speed_y});
    wheel->angular_velocity = spin_speed * sign;
    // Added at the end of the frame, at the window root.
    auto pending = std::make_shared<std::unique_ptr<engine::Node>>(std::move(made));
    engine::SceneTree* tree = get_tree();
    tree->call_deferred([pending, tree] {
        if (*pending) tree->root()->add_child_node(std::move(*pending));
    });
}

}  // namespace game
