#include "game/entities/enemy/snarvel_heavy/heavy_stone.h"

#include <algorithm>

#include "engine/audio/audio_library.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/enemy/enemy.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

HeavyStone::HeavyStone(std::string name) : engine::RigidBody2D(std::move(name)) {
    set_collision_layer(LAYER);
    set_collision_mask(MASK);
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({12, 12}));
    sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    sprite->set_autoplay("idle");
    destruction_sound = engine::AudioLibrary::get().load("audio/sfx/stone_break");
}

void HeavyStone::_ready() {
    current_health = health;
    // The hero's shots and blasts break it too.
    ObjectTag::set(this, GameNames::TAG_DESTRUCTIBLE_ROOT, this);
    sprite->animation_finished.connect(this, [this] {
        if (destroyed_) queue_free();
    });
}

void HeavyStone::take_damage(int damage, bool /*can_break_defence_block*/, engine::Vec2 /*damage_direction*/) {
    if (destroyed_) return;
    current_health = std::max(current_health - std::max(damage, 0), 0);
    if (current_health > 0) return;
    destroyed_ = true;
    // It stops where it broke and touches nothing more while it crumbles.
    set_collision_layer(0);
    set_collision_mask(0);
    call_deferred([this] {
        set_freeze(true);
        set_sleeping(true);
    });
    Enemy::play_clip(destruction_sound);
    sprite->play("break");
}

}  // namespace game
