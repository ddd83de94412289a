#include "game/entities/world/parallax/clouds.h"

#include <cmath>

#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"

namespace game {

namespace {
constexpr int CLOUDS_Z_INDEX = -50;
}

Clouds::Clouds(std::string name) : engine::ParallaxLayer(std::move(name)) {
    set_scene_file_path(SCENE_PATH);
    set_z_index(CLOUDS_Z_INDEX);
    motion_scale = {0.5f, 1.0f};
    sprite = create_child<engine::Sprite2D>("Sprite2D");
    sprite->set_texture(engine::Assets::texture(TEXTURE));
    sprite->set_centered(false);
    motion_mirroring = {static_cast<float>(sprite->texture().size().x), 0};
}

void Clouds::_process(double delta_sec) {
    if (!move) return;
    motion_offset.x += static_cast<float>(cload_speed * delta_sec);
    // The band repeats every period, so the offset is kept within one (a long drift keeps its
    // precision).
    if (motion_mirroring.x > 0) motion_offset.x = std::fmod(motion_offset.x, motion_mirroring.x);
}

}  // namespace game
