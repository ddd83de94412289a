/*
 * Carries a frozen body that is let loose once and blows up at its first contact. enable_falling
 * moves it out of the crow's subtree before unfreezing it, so it no longer follows the crow. The
 * contact handler deals the damage, marks the bomb as exploded and starts the animation, whose end
 * frees the node.
 */
#include "game/entities/enemy/crow/crow_bomb.h"

#include "engine/audio/audio_library.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/player/player.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "game/global/spawn_helper.h"

namespace game {

CrowBomb::CrowBomb(std::string name) : engine::RigidBody2D(std::move(name)) {
    set_collision_layer(0);
    set_collision_mask(MASK);
    set_freeze(true);
    contact_monitor = true;
    max_contacts_reported = 4;
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({6, 6}));
    animator = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    animator->set_autoplay("bomb");
    blow_sound = engine::AudioLibrary::get().load("audio/sfx/explosion");
}

void CrowBomb::_ready() {
    Player::apply_projectile_z_index(this);
    body_entered.connect(this, &CrowBomb::on_body_entered);
    // The signal comes for whichever animation ends, so the name is checked to keep "throw" from
    // freeing a falling bomb.
    animator->animation_finished.connect(this, [this] {
        if (animator->animation() == "explosion") queue_free();
    });
}

void CrowBomb::enable_falling() {
    if (engine::Node* container = SpawnHelper::get_container(); container && get_parent() != container) {
        // The world position is read before the change of parent and written back after it,
        // because the local offset from the crow would mean another place under the container.
        const engine::Vec2 at = global_position();
        reparent(container);
        set_global_position(at);
    }
    animator->play("throw");
    set_freeze(false);
    set_sleeping(false);
}

void CrowBomb::on_body_entered(engine::Node2D* body) {
    if (exploded_ || !body) return;
    if (auto* hero = ObjectTag::get_as<PlayerDamageTarget>(body, GameNames::TAG_PLAYER_ROOT)) {
        // Pushes the hero away from the bomb: with him at x 95 and the bomb at 100 the push is
        // left; equal positions push right.
        const engine::Vec2 away = body->global_position().x < global_position().x ? engine::Vec2(-1, 0) : engine::Vec2(1, 0);
        hero->take_damage(damage, away, knockback, DAMAGE_SOURCE);
    }
    // Set at once, so further contacts are ignored even before the deferred call below has stopped
    // the body.
    exploded_ = true;
    call_deferred([this] {
        set_freeze(true);
        set_sleeping(true);
        set_collision_mask(0);
    });
    animator->play("explosion");
    Enemy::play_clip(blow_sound);
}

}  // namespace game
