/*
 * Drives the bullet right at a set speed and turns contacts of its detect area into a single hit.
 * Area and body contacts both end in hurt(), where spent_ lets only the first through, because
 * queue_free() leaves the node alive for the rest of the frame. A bullet that hits nobody goes
 * when its notifier reports that it has left the screen.
 */
#include "game/entities/bosses/level_3/boss_level_3_bullet.h"

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/bosses/level_3/boss_level_3.h"
#include "game/entities/player/player.h"
#include "game/global/game_names.h"
#include "game/global/player_damage_target.h"
#include "game/global/service_locator.h"

namespace game {

namespace {
constexpr float RADIUS = 2.0f;
}

BossLevel3Bullet::BossLevel3Bullet() : engine::CharacterBody2D("BossLevel3Bullet") {
    set_scene_file_path(SCENE_PATH);
    // Flies through everything; only its detect area looks for the hero.
    set_collision_layer(0);
    set_collision_mask(0);
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(RADIUS));
    animator = create_child<engine::AnimatedSprite2D>("Animator");
    animator->set_sprite_frames(engine::Assets::sprite_frames("sprites/bosses/boss_3_bullet"));
    animator->set_autoplay("default");
    detect_area = create_child<engine::Area2D>("DetectArea");
    detect_area->set_collision_layer(0);
    detect_area->set_collision_mask(BossLevel3::HERO_LAYER);
    detect_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(RADIUS));
    visible_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    // A 4 by 4 px square centred on the bullet, the bounds of its circle of radius 2.
    visible_notifier->set_rect({-RADIUS, -RADIUS, 2 * RADIUS, 2 * RADIUS});
}

void BossLevel3Bullet::_ready() {
    Player::apply_projectile_z_index(this);
    detect_area->area_entered.connect(this, &BossLevel3Bullet::on_area_entered);
    detect_area->body_entered.connect(this, &BossLevel3Bullet::on_body_entered);
    if (visible_notifier) visible_notifier->screen_exited.connect(this, [this] { queue_free(); });
}

void BossLevel3Bullet::_physics_process(double) {
    // Set again each step, so a change of speed takes effect at once, even in flight.
    velocity.x = static_cast<float>(speed);
    move_and_slide();
}

void BossLevel3Bullet::on_area_entered(engine::Area2D* area) {
    if (!area || !area->is_in_group(GameNames::GROUP_PLAYER)) return;
    // The area only shows that the player was touched; the damage goes to the registered player.
    // If there is none, the cast in hurt() gives null and the bullet flies on.
    hurt(ServiceLocator::player_instance());
}

void BossLevel3Bullet::on_body_entered(engine::Node2D* body) {
    if (body && body->is_in_group(GameNames::GROUP_PLAYER)) hurt(body);
}

void BossLevel3Bullet::hurt(engine::Node* target) {
    auto* hero = dynamic_cast<PlayerDamageTarget*>(target);
    if (spent_ || !hero) return;
    spent_ = true;
    hero->take_damage(damage, {1, 0}, knockback, SOURCE);
    queue_free();
}

}  // namespace game
