/*
 * Runs a reusable rocket through a cycle: init stores direction and delay, prepare_for_use wakes
 * it, and destroy hands it back to the pool. While it is awake, _process counts the delay down and
 * _physics_process holds it still until that runs out, then accelerates it. The detector's signals
 * lead to explode, which stops the flight and plays the blast; the end of that animation calls
 * destroy. The flags in_use_ and blow_up keep late signals from acting on a rocket that is pooled
 * or already exploding.
 */
#include "game/entities/bosses/level_1/boss_1_rocket.h"

#include <cmath>

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/tile_map_collision_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/entities/player/player.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "game/global/service_locator.h"

namespace game {

Boss1Rocket::Boss1Rocket() : engine::CharacterBody2D("Rocket") {
    set_scene_file_path(SCENE_PATH);
    // Flies through everything; its detector decides what it explodes on.
    set_collision_layer(0);
    set_collision_mask(0);
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({4, 10}));
    animator = create_child<engine::AnimatedSprite2D>("Animator");
    animator->set_sprite_frames(engine::Assets::sprite_frames("sprites/bosses/boss_1_rocket"));
    animator->set_autoplay("default");
    detect_area = create_child<engine::Area2D>("DetectArea");
    detect_area->set_collision_layer(0);
    // The hero's hurt box, and the floor tiles a falling rocket lands on.
    detect_area->set_collision_mask(BossLevel1::HERO_LAYER | BossLevel1::SOLID_LAYER);
    detect_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({4, 10}));
    visible_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    visible_notifier->set_rect({-3, -6, 6, 12});
}

void Boss1Rocket::_ready() {
    Player::apply_projectile_z_index(this);
    detect_area->area_entered.connect(this, &Boss1Rocket::on_area_entered);
    detect_area->body_entered.connect(this, &Boss1Rocket::on_body_entered);
    // The flag tells the end of the blast from the end of any other animation, which must not
    // return the rocket.
    animator->animation_finished.connect(this, [this] {
        if (blow_up) destroy();
    });
}

// prepare_for_use picks rotation and start speed from these two values, so they need to be set
// before it. prepare_for_pool puts them back to UP and 0.
void Boss1Rocket::init(Direction direction, double delay_time) {
    movement_direction = direction;
    delay = delay_time;
    set_rotation(direction == Direction::DOWN ? static_cast<float>(M_PI) : 0.0f);
}

engine::Vec2 Boss1Rocket::direction_vector() const {
    return movement_direction == Direction::DOWN ? engine::Vec2(0, 1) : engine::Vec2(0, -1);
}

// A freshly bound rocket goes to sleep at once, since in_use_ starts out true.
void Boss1Rocket::pool_bind(ObjectPool* pool) {
    Poolable::pool_bind(pool);
    prepare_for_pool();
}

void Boss1Rocket::prepare_for_use() {
    Player::apply_projectile_z_index(this);
    in_use_ = true;
    blow_up = false;
    target_position = {};
    velocity = {};
    animator->play("default");
    set_process(true);
    set_physics_process(true);
    set_rotation(movement_direction == Direction::DOWN ? static_cast<float>(M_PI) : 0.0f);
    // A delayed rocket keeps zero velocity and starts from rest when its wait is over.
    if (delay <= 0) velocity = direction_vector() * static_cast<float>(movement_speed);
    EventBus& bus = EventBus::get();
    // Disconnecting first keeps a single connection even if the rocket is prepared twice in a row.
    bus.on_player_destroed.disconnect_owner(this);
    bus.on_player_destroed.connect(this, &Boss1Rocket::on_player_destroyed);
    // The last flight may have ended off screen; a stale answer would make _process destroy a
    // rising rocket at once.
    visible_notifier->forget_on_screen();
    visible_notifier->update_on_screen();
}

void Boss1Rocket::prepare_for_pool() {
    in_use_ = false;
    // The bus may be absent here, so it is asked for by pointer and tested.
    if (auto* bus = EventBus::instance()) bus->on_player_destroed.disconnect_owner(this);
    set_process(false);
    set_physics_process(false);
    velocity = {};
    delay = 0.0;
    target_position = {};
    blow_up = false;
    movement_direction = Direction::UP;
}

void Boss1Rocket::destroy() {
    if (!in_use_) return;
    // Cleared before the release, so a second call, say from the hero's death during the blast,
    // returns above and the rocket is not released twice.
    in_use_ = false;
    release_to_pool(this);
}

void Boss1Rocket::_process(double delta_sec) {
    // A falling rocket is exempt because it waits above the screen.
    if (movement_direction == Direction::UP && !visible_notifier->is_on_screen()) {
        destroy();
        return;
    }
    delay -= delta_sec;
}

void Boss1Rocket::_physics_process(double delta_sec) {
    if (blow_up) return;
    Player* hero = ServiceLocator::player_instance();
    if (!hero || delay > 0) return;
    // A zero target means not aimed yet. The aim is taken once, when the delay ends: x comes from
    // the hero, the height is kept, and later steps of the hero do not bend the fall.
    if (movement_direction == Direction::DOWN && target_position == engine::Vec2()) {
        target_position = hero->global_position();
        set_global_position({target_position.x, global_position().y});
    }
    // From rest, 2200 px/s per second reaches the cap of 1800 after about 0.8 s.
    velocity += direction_vector() * static_cast<float>(launch_acceleration * delta_sec);
    velocity = velocity.limit_length(static_cast<float>(launch_max_speed));
    move_and_slide();
}

void Boss1Rocket::on_area_entered(engine::Area2D* area) {
    // The hero's other areas share his layer (his camera sensor): only his hurt box counts.
    if (blow_up || !in_use_ || !area || !area->is_in_group(GameNames::GROUP_PLAYER)) return;
    if (ServiceLocator::player_instance()) {
        if (auto* hero = ObjectTag::get_as<PlayerDamageTarget>(area, GameNames::TAG_PLAYER_ROOT)) {
            hero->take_damage(damage, global_position().direction_to(area->global_position()), knockback, SOURCE);
        }
    }
    // The rocket explodes even if the area leads to no damage target. blow_up then bars further
    // hits, so one rocket hurts once.
    explode();
}

// A falling rocket that reaches the floor explodes there instead of lying on it armed.
void Boss1Rocket::on_body_entered(engine::Node2D* body) {
    // The delay test lets a waiting rocket overlap tiles without going off. The cast below also
    // sorts out the hero's body, which shares the detector's mask, and a null body.
    if (blow_up || !in_use_ || movement_direction != Direction::DOWN || delay > 0) return;
    if (dynamic_cast<engine::TileMapCollision2D*>(body)) explode();
}

void Boss1Rocket::explode() {
    blow_up = true;
    velocity = {};
    animator->play("blow");
    BossLevel1::play_sound(blow_sound);
}

void Boss1Rocket::on_player_destroyed() { destroy(); }

}  // namespace game
