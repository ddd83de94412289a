/*
 * Carries a thrown bomb from launch to removal. The first reported contact sets _is_exploded,
 * which from then on blocks further contacts, turns off the flight limit and lets the end of the
 * animation free the node. throw_to_target only passes the launch on to the shared helper of the
 * same name.
 */
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber_bomb.h"

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/throw_to_target.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"

namespace game {

SnarvelBomberBomb::SnarvelBomberBomb() : engine::RigidBody2D("SnarvelBomberBomb") {
    set_collision_layer(0);
    set_collision_mask(COLLISION_MASK);
    contact_monitor = true;
    max_contacts_reported = 1;
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(3.0f));
    animator = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    blow_sound = engine::AudioLibrary::get().load("audio/sfx/explosion");
}

SnarvelBomberBomb::~SnarvelBomberBomb() = default;

void SnarvelBomberBomb::_ready() {
    body_entered.connect(this, &SnarvelBomberBomb::_on_body_entered);
    animator->animation_finished.connect(this, [this] {
        // The signal is not tied to one animation, so the flag keeps an ending "default" from
        // removing a bomb in flight.
        if (_is_exploded) queue_free();
    });
    animator->play("default");
    get_tree()->create_timer(MAX_FLIGHT_SEC, false)->timeout.connect(this, [this] {
        // A bomb that goes off just before the limit still plays its explosion to the end.
        if (!_is_exploded) queue_free();
    });
}

void SnarvelBomberBomb::throw_to_target(engine::Vec2 target_global_position) {
    game::throw_to_target(*this, target_global_position);
}

void SnarvelBomberBomb::_on_body_entered(engine::Node2D* body) {
    // Later contacts are ignored, so one bomb hurts the hero at most once.
    if (_is_exploded || !body) return;
    _is_exploded = true;
    if (auto* hero = ObjectTag::get_as<PlayerDamageTarget>(body, GameNames::TAG_PLAYER_ROOT)) {
        // The push is purely horizontal: a hero at x 90 with the bomb at x 100 is sent left, and
        // one at the same x goes right.
        const engine::Vec2 away = body->global_position().x < global_position().x ? engine::Vec2(-1, 0) : engine::Vec2(1, 0);
        hero->take_damage(damage, away, knockback, DAMAGE_SOURCE);
    }
    // Stopped after the step that reported the contact, where the bomb lies.
    call_deferred([this] {
        set_linear_velocity({});
        set_freeze(true);
        set_sleeping(true);
    });
    animator->play("explosion");
    Enemy::play_clip(blow_sound);
}

}  // namespace game
