/*
 * Moves a sprite by hand each frame, from the velocity and spin given to launch(), until a timer
 * started in _ready() frees it.
 */
#include "game/entities/bosses/level_5/grimshank/girder_debris.h"

#include "engine/core/scene_tree.h"
#include "engine/render/assets.h"

namespace game {

GirderDebris::GirderDebris() : engine::Sprite2D("GirderDebris") {
    set_scene_file_path(SCENE_PATH);
    set_texture(engine::Assets::texture(DEFAULT_TEXTURE));
}

void GirderDebris::launch(engine::Vec2 launch_velocity, float rotation_speed) {
    velocity = launch_velocity;
    spin = rotation_speed;
}

void GirderDebris::_ready() {
    set_z_index(DRAW_ORDER);
    get_tree()->create_timer(lifetime, false)->timeout.connect(this, [this] { queue_free(); });
}

void GirderDebris::_process(double delta_sec) {
    const auto dt = static_cast<float>(delta_sec);
    // Gravity goes in before the move: from rest, a 0.1 s step gives 42 px/s and moves 4.2 px.
    velocity.y += static_cast<float>(gravity) * dt;
    translate(velocity * dt);
    set_rotation(rotation() + spin * dt);
}

}  // namespace game
