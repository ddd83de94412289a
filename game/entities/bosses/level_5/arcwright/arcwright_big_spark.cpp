/*
 * Runs a projectile in two phases inside _physics_process: a steady rise for a set time, then an
 * accelerating fall. It ends through strike, with a sound, when it touches the hero or reaches
 * ground_y, or silently through finish when it leaves the view while falling. finished_ guards
 * these paths, so damage and removal happen once even if two of them are met in the same step.
 */
#include "game/entities/bosses/level_5/arcwright/arcwright_big_spark.h"

#include <algorithm>

#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_sound.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/player/player.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "game/global/service_locator.h"

namespace game {

ArcwrightBigSpark::ArcwrightBigSpark() : engine::Area2D("ArcwrightBigSpark") {
    set_scene_file_path(SCENE_PATH);
    set_collision_layer(0);
    set_collision_mask(Enemy::HERO_LAYER);
    create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({10, 10}));
    animator = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    visible_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleNotifier");
    visible_notifier->set_rect({-6, -6, 12, 12});
}

void ArcwrightBigSpark::_ready() {
    area_entered.connect(this, &ArcwrightBigSpark::on_area_entered);
    if (animator) animator->play("spark");
    if (visible_notifier) {
        visible_notifier->screen_exited.connect(this, [this] {
            // The rise may carry the spark above the view, and ending it there would lose it
            // before it could come down.
            if (falling_) finish();
        });
    }
    play_arcwright_sound(launch_sound);
}

void ArcwrightBigSpark::_physics_process(double delta_sec) {
    if (finished_) return;
    engine::Vec2 at = position();
    if (!falling_) {
        // With the default settings the rise covers about 320 * 0.45 = 144 units.
        at.y -= static_cast<float>(rise_speed * delta_sec);
        risen_sec_ += delta_sec;
        if (risen_sec_ >= rise_time) {
            falling_ = true;
            fall_speed_ = 0.0;
            // The hero's x is taken once, at the top; the fall does not follow him.
            set_position(at);
            // Without a hero the spark comes down at its own x.
            if (Player* hero = ServiceLocator::player_instance()) {
                set_global_position({hero->global_position().x, global_position().y});
            }
            return;
        }
        set_position(at);
        return;
    }
    // The speed grows before the move and is then capped: with the defaults and 1/60 s, the first
    // step reaches about 23 per second, and the cap of 900 is met after about 0.64 s.
    fall_speed_ = std::min(fall_speed_ + fall_acceleration * delta_sec, fall_max_speed);
    at.y += static_cast<float>(fall_speed_ * delta_sec);
    set_position(at);
    if (at.y >= ground_y) strike();
}

void ArcwrightBigSpark::on_area_entered(engine::Area2D* area) {
    if (finished_) return;
    auto* hero = ObjectTag::get_as<engine::Node2D>(area, GameNames::TAG_PLAYER_ROOT);
    if (!hero) return;
    if (auto* target = dynamic_cast<PlayerDamageTarget*>(hero)) {
        target->take_damage(damage, global_position().direction_to(hero->global_position()), knockback, SOURCE);
    }
    strike();
}

void ArcwrightBigSpark::strike() {
    if (finished_) return;
    play_arcwright_sound(impact_sound);
    finish();
}

void ArcwrightBigSpark::finish() {
    if (finished_) return;
    finished_ = true;
    queue_free();
}

}  // namespace game
