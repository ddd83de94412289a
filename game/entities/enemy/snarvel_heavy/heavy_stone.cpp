/*
 * Builds the stone's collider, sprite and screen notifier, and carries out its breaking.
 * destroy_step() starts the crumble, and the handler connected in _ready() frees the node when
 * that animation ends.
 */
#include "game/entities/enemy/snarvel_heavy/heavy_stone.h"

#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"

namespace game {

namespace {
constexpr engine::Vec2 SIZE{12, 12};
}  // namespace

HeavyStone::HeavyStone(std::string name) : Destructible(std::move(name)) {
    set_scene_file_path(SCENE_PATH);
    set_collision_layer(LAYER);
    set_collision_mask(MASK);
    collider = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(SIZE));
    sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    sprite->set_autoplay("idle");
    visible_on_screen = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    // Centred on the origin like the collider: from (-6, -6), 12 px each way.
    visible_on_screen->set_rect({-SIZE.x / 2, -SIZE.y / 2, SIZE.x, SIZE.y});
    destruction_sound = "audio/sfx/stone_break";
}

void HeavyStone::_ready() {
    Destructible::_ready();
    sprite->animation_finished.connect(this, [this] {
        // Another animation may finish on an intact stone, so only a destroyed one is freed.
        if (is_destroyed()) queue_free();
    });
}

void HeavyStone::destroy_step() {
    set_collision_layer(0);
    set_collision_mask(0);
    // With its collision gone nothing would hold the stone up, so it is frozen to crumble in
    // place.
    set_freeze(true);
    set_sleeping(true);
    sprite->play("break");
}

}  // namespace game
