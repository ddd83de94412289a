#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"

#include "engine/core/timer.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/player/player.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"

namespace game {

EnemyBullet::EnemyBullet() : engine::Area2D("EnemyBullet") {
    set_collision_layer(COLLISION_LAYER);
    set_collision_mask(COLLISION_MASK);
    sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    sprite->set_sprite_frames(engine::Assets::sprite_frames("sprites/enemy/enemy_bullet"));
    collider = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(3.0f));
    notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    notifier->set_rect({-3, -3, 6, 6});
    lifetime = create_child<engine::Timer>("LifeTime");
    lifetime->wait_time = LIFETIME_SEC;
    lifetime->one_shot = true;
}

EnemyBullet::~EnemyBullet() = default;

void EnemyBullet::aim(engine::Vec2 flight_direction, std::string_view shooter_name) {
    direction = flight_direction;
    source_name = shooter_name;
}

void EnemyBullet::_ready() {
    body_entered.connect(this, &EnemyBullet::_on_contact);
    area_entered.connect(this, [this](engine::Area2D* area) { _on_contact(area); });
    notifier->screen_exited.connect(this, &EnemyBullet::_finish);
    lifetime->timeout.connect(this, &EnemyBullet::_finish);
    // One connection for the bullet's whole life; it acts only while the bullet is in use.
    EventBus::get().room_on_active_room_changed.connect(this, &EnemyBullet::_on_room_changed);
    // A bullet placed directly in a scene flies from the start.
    Player::apply_projectile_z_index(this);
    sprite->play("default");
    lifetime->start();
    notifier->update_on_screen();
}

void EnemyBullet::pool_bind(ObjectPool* pool) {
    Poolable::pool_bind(pool);
    // Parked until a spawner arms it.
    prepare_for_pool();
}

void EnemyBullet::prepare_for_use() {
    set_rotation(0);
    set_scale({1, 1});
    sprite->set_flip_h(direction.x < 0);
    sprite->set_frame(0);
    sprite->play("default");
    Player::apply_projectile_z_index(this);
    set_physics_process(true);
    lifetime->start(LIFETIME_SEC);
    _in_use = true;
    // Where it is handed out decides its first step: a bullet handed out off screen sends no
    // exit signal, so the step ends it.
    notifier->update_on_screen();
}

void EnemyBullet::prepare_for_pool() {
    _in_use = false;
    set_physics_process(false);
    lifetime->stop();
    sprite->stop();
}

void EnemyBullet::_physics_process(double delta_sec) {
    translate(direction * speed * static_cast<float>(delta_sec));
    // The notifier's answer from its last look (each frame, and at hand-out).
    if (!notifier->is_on_screen()) _finish();
}

void EnemyBullet::_on_contact(engine::Node2D* other) {
    if (!_in_use) return;
    if (auto* hero = ObjectTag::get_as<PlayerDamageTarget>(other, GameNames::TAG_PLAYER_ROOT)) {
        hero->take_damage(damage, global_position().direction_to(other->global_position()), knockback_force, source_name);
    }
    _finish();
}

void EnemyBullet::_on_room_changed(Room*) { _finish(); }

void EnemyBullet::_finish() {
    if (!_in_use) return;
    _in_use = false;
    release_to_pool(this);
}

}  // namespace game
