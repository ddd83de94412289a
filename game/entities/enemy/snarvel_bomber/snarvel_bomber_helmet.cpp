/*
 * Simulates a knocked-off helmet as a small body that belongs to no collision layer itself but
 * collides with solids. Whoever spawns it sets the velocity; each physics step adds gravity and
 * slides, and a timer started in _ready removes it.
 */
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber_helmet.h"

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/enemy/enemy.h"

namespace game {

SnarvelBomberHelmet::SnarvelBomberHelmet() : engine::CharacterBody2D("SnarvelBomberHelmet") {
    set_collision_layer(0);
    set_collision_mask(Enemy::SOLID_LAYER);
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({8, 4}));
    sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
}

SnarvelBomberHelmet::~SnarvelBomberHelmet() = default;

void SnarvelBomberHelmet::_ready() {
    set_z_index(Enemy::Z_INDEX_DEAD);
    sprite->play("default");
    get_tree()->create_timer(LIFETIME_SEC, false)->timeout.connect(this, [this] { queue_free(); });
}

void SnarvelBomberHelmet::_physics_process(double delta_sec) {
    // Only the fall is added here: a step of 1/60 s gives about 8.3 px/s more downward speed.
    velocity.y += GRAVITY * static_cast<float>(delta_sec);
    move_and_slide();
}

}  // namespace game
