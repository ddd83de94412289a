/*
 * Builds a small bouncing body and times its end. The constructor makes the shape and sprite, so
 * set_look() may be called before the piece enters the tree, and _ready() starts the task that
 * waits, blinks and frees it.
 */
#include "game/entities/destructible/destructible_piece.h"

#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/destructible/destructible.h"

namespace game {

DestructiblePiece::DestructiblePiece() : engine::RigidBody2D("DestructiblePiece") {
    set_scene_file_path(SCENE_PATH);
    set_collision_layer(PIECE_LAYER);
    set_collision_mask(1);
    bounce = 0.4f;
    can_sleep = true;
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({3, 3}));
    sprite = create_child<engine::AnimatedSprite2D>("Sprite");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(Destructible::SHEET));
    // The look of a piece for which set_look() is not called.
    sprite->play("debris_metal");
}

void DestructiblePiece::set_look(const std::string& animation) { sprite->play(animation); }

void DestructiblePiece::_ready() { run_task(fade_out()); }

engine::Task DestructiblePiece::fade_out() {
    // `lifetime` is read once, when this wait begins; a later change has no effect.
    co_await engine::wait_seconds(lifetime, false);
    // A round is one faint and one full phase, 0.08 s together, so eight rounds take 0.64 s.
    for (int i = 0; i < BLINKS; ++i) {
        sprite->set_self_modulate({1, 1, 1, BLINK_ALPHA});
        co_await engine::wait_seconds(BLINK_HALF_SEC, false);
        sprite->set_self_modulate({1, 1, 1, 1});
        co_await engine::wait_seconds(BLINK_HALF_SEC, false);
    }
    queue_free();
}

}  // namespace game
