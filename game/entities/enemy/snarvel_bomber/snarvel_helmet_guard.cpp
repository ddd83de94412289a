/*
 * Keeps the two flags that decide who pays for a hit: the area sets is_hit_helmet, and absorb
 * clears is_helmet when the helmet goes. The wearer calls build once, absorb before passing a hit
 * to health, and disarm on death.
 */
#include "game/entities/enemy/snarvel_bomber/snarvel_helmet_guard.h"

#include "engine/audio/audio_library.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_helmet_area.h"

namespace game {

void SnarvelHelmetGuard::build(Enemy& wearer, engine::Vec2 centre, engine::Vec2 size) {
    // The area keeps references to this guard and to the wearer, so neither may move in memory
    // while it exists.
    area = wearer.add_child(std::make_unique<SnarvelHelmetArea>(*this, wearer));
    area->set_position(centre);
    area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(size));
    spawn_point = wearer.create_child<engine::Node2D>("HelmetSpawnPoint");
    spawn_point->set_position(centre);
    hit_sound = engine::AudioLibrary::get().load("audio/sfx/helmet_hit");
}

void SnarvelHelmetGuard::disarm() {
    if (!area) return;
    area->set_collision_layer(0);
    area->set_collision_mask(0);
}

bool SnarvelHelmetGuard::absorb(Enemy& wearer, engine::Vec2 damage_direction, double knockback_force,
                                const char* bare_animation, engine::Node* parent) {
    // Once is_helmet is false, each later hit falls through to health, although is_hit_helmet
    // stays set.
    if (!is_hit_helmet || !is_helmet) return false;
    wearer.record_player_hit();
    Enemy::play_clip(hit_sound);
    if (wearer.sprite) wearer.sprite->play(bare_animation);
    is_helmet = false;
    std::unique_ptr<engine::Node> helmet = engine::SceneRegistry::instance().instantiate(helmet_scene);
    // The helmet is already lost and the hit used up, even if there is nothing to show flying off.
    if (!helmet) return true;
    // A hit to the right with force 60 gives 1 * 60 * 10 = 600 px/s; a purely vertical one gives
    // no sideways speed.
    const engine::Vec2 fly{damage_direction.x * static_cast<float>(knockback_force) * FLY_OFF_FACTOR, 0};
    if (auto* body = dynamic_cast<engine::CharacterBody2D*>(helmet.get())) body->velocity = fly;
    const engine::Vec2 at = spawn_point ? spawn_point->global_position() : wearer.global_position();
    wearer.add_deferred(std::move(helmet), at, {}, parent);
    return true;
}

}  // namespace game
