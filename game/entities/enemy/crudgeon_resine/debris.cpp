/*
 * Flies one resin piece without a physics body: launch() sets its look and motion, and each frame
 * then adds gravity, moves, turns and ages it until its lifetime is over.
 */
#include "game/entities/enemy/crudgeon_resine/debris.h"

#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"

namespace game {

ResineDebris::ResineDebris() : engine::Sprite2D("ResineDebris") {}

ResineDebris::~ResineDebris() = default;

void ResineDebris::_ready() {
    for (engine::Node* child : get_children()) {
        if (auto* notifier = dynamic_cast<engine::VisibleOnScreenNotifier2D*>(child)) {
            notifier->screen_exited.connect(this, [this] { queue_free(); });
        }
    }
}

void ResineDebris::launch(std::string_view texture_path, engine::Vec2 vel, float ang, float scl) {
    if (!texture_path.empty()) set_texture(engine::Assets::texture(texture_path));
    velocity = vel;
    angular_velocity = ang;
    set_scale({scl, scl});
}

void ResineDebris::_process(double delta_sec) {
    const float dt = static_cast<float>(delta_sec);
    age += delta_sec;
    // Speed changes before position. At the default gravity a piece gains 220 px/s downward each
    // second, so one thrown upward slows, stops and falls.
    velocity.y += gravity * dt;
    translate(velocity * dt);
    set_rotation(rotation() + angular_velocity * dt);
    if (age >= lifetime) queue_free();
}

}  // namespace game
