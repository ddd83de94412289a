/*
 * Carries a bomb from the boss's hand to its removal. A throw sets a launch velocity, physics
 * steps bend it with gravity, and either landing or contact with the player group ends in explode.
 * That starts a task which opens a damage window, waits for the animation, announces the end and
 * frees the node. The flags held_, exploded_ and blast_live_ gate these stages, so a late callback
 * in the wrong stage does nothing. Throwing does not change the parent, so a bomb that must leave
 * the hand is detached as a separate step.
 */
#include "game/entities/bosses/level_2/boss_level_2_bomb.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/bosses/level_2/boss_level_2.h"
#include "game/entities/player/player.h"
#include "game/global/audio_manager.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {
constexpr float RADIUS = 5.0f;
constexpr uint32_t SOLID_LAYER = 1u;
// Caps one overlap query; several colliders may belong to one player, and try_blast merges them.
constexpr int MAX_BLAST_HITS = 16;
}  // namespace

BossLevel2Bomb::BossLevel2Bomb() : engine::CharacterBody2D("Bomb") {
    set_scene_file_path(SCENE_PATH);
    // It lands on the floor tiles; nothing stands on it.
    set_collision_layer(0);
    set_collision_mask(SOLID_LAYER);
    collision_shape = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(RADIUS));
    animator = create_child<engine::AnimatedSprite2D>("Animator");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    detect_area = create_child<engine::Area2D>("DetectArea");
    detect_area->set_collision_layer(0);
    detect_area->set_collision_mask(BossLevel2::HERO_LAYER);
    detect_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(RADIUS + 1));
    explosion_damage_area = create_child<engine::Area2D>("ExplosionDamageArea");
    explosion_damage_area->set_collision_layer(0);
    explosion_damage_area->set_collision_mask(BossLevel2::HERO_LAYER);
    explosion_damage_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(BLAST_RADIUS));
    // Starts switched off, so nobody is reported by the blast area before run_explosion turns
    // monitoring on.
    explosion_damage_area->set_monitoring_and_monitorable(false, false);
    explosion_sound = engine::AudioLibrary::get().load("audio/sfx/explosion");
}

BossLevel2Bomb::~BossLevel2Bomb() = default;

void BossLevel2Bomb::_ready() {
    Player::apply_projectile_z_index(this);
    detect_area->body_entered.connect(this, &BossLevel2Bomb::on_body_entered);
    detect_area->area_entered.connect(this, &BossLevel2Bomb::on_area_entered);
    // The two signals pass different node types, so lambdas bring both to the one try_blast.
    explosion_damage_area->body_entered.connect(this, [this](engine::Node2D* body) { try_blast(body); });
    explosion_damage_area->area_entered.connect(this, [this](engine::Area2D* area) { try_blast(area); });
    animator->play("idle");
}

// Paired with _exit_tree, so that leaving and entering the tree again does not pile up
// connections.
void BossLevel2Bomb::_enter_tree() {
    EventBus::get().level_on_level_unloaded.connect(this, [this] { queue_free(); });
}

void BossLevel2Bomb::_exit_tree() {
    if (auto* bus = EventBus::instance()) bus->level_on_level_unloaded.disconnect_owner(this);
}

// Physics processing goes off too, so gravity builds up no speed in the hand; throw_to turns it on
// again.
void BossLevel2Bomb::hold() {
    held_ = true;
    velocity = {};
    set_physics_process(false);
}

void BossLevel2Bomb::detach_to_root(engine::Node* root) {
    engine::Node* parent = root ? root : SpawnHelper::get_container();
    if (!parent && get_tree()) parent = get_tree()->root();
    if (!parent || parent == get_parent()) return;
    // Read before reparent, because afterwards the global transform depends on the new parent. The
    // lengths of the axes carry no sign, so a mirrored hand gives a positive size.
    const engine::Transform2D was = global_transform();
    const engine::Vec2 size{was.x.length(), was.y.length()};
    reparent(parent);
    set_global_position(was.origin);
    const engine::Vec2 parent_scale = [parent] {
        auto* node = dynamic_cast<engine::Node2D*>(parent);
        if (!node) return engine::Vec2(1, 1);
        const engine::Transform2D frame = node->global_transform();
        return engine::Vec2(frame.x.length(), frame.y.length());
    }();
    // Divides out the new parent's scale: a global size of 2 under a parent scaled by 4 needs a
    // local scale of 0.5.
    set_scale({size.x / parent_scale.x, size.y / parent_scale.y});
}

// With the default settings 120 pixels take 0.8 s, 30 pixels are raised from 0.2 to 0.45 s, and
// 300 are cut from 2 to 1.3 s. A flight speed of zero or less gives the longest time. throw_to
// divides by the result, so the minimum must stay above zero.
double BossLevel2Bomb::flight_time(float distance_x) const {
    const double pace = flight_speed > 0 ? std::abs(distance_x) / flight_speed : max_flight_time;
    return std::clamp(pace, min_flight_time, max_flight_time);
}

void BossLevel2Bomb::throw_to(engine::Vec2 target_global_position) {
    if (exploded_) return;
    held_ = false;
    set_physics_process(true);
    animator->play("idle");
    const engine::Vec2 start = global_position();
    const engine::Vec2 target{target_global_position.x, ground_y};
    const double t = flight_time(target.x - start.x);
    // Solves distance = v * t + gravity * t * t / 2 for v on each axis, with no gravity on x. From
    // (200, 100) to x 80 with ground_y 176 and t 0.8, this gives -150 across and (76 - 160) / 0.8
    // = -105, which is upwards.
    velocity = {static_cast<float>((target.x - start.x) / t),
                static_cast<float>((target.y - start.y - 0.5 * gravity * t * t) / t)};
    animator->set_flip_h(velocity.x < 0);
}

void BossLevel2Bomb::_physics_process(double delta_sec) {
    if (held_ || exploded_) return;
    velocity.y += static_cast<float>(gravity * delta_sec);
    move_and_slide();
    // The height test ends the flight even where no tile is met; the floor test catches a tile
    // that lies higher.
    if (global_position().y >= ground_y || is_on_floor()) {
        // Takes back an overshoot, 179 becoming 176, but leaves a bomb that landed higher where it
        // is.
        set_global_position({global_position().x, std::min(global_position().y, ground_y)});
        explode();
    }
}

// A null target fails the cast and takes no damage, while the callers still explode the bomb.
void BossLevel2Bomb::hit_contact(engine::Node2D* target, engine::Vec2 at) {
    if (auto* hero = dynamic_cast<PlayerDamageTarget*>(target)) {
        hero->take_damage(damage, global_position().direction_to(at), knockback, SOURCE);
    }
}

// Also works on a held bomb, since held_ is not tested. The contact hit is not noted in hurt_, so
// the blast that follows calls take_damage on the same hero again.
void BossLevel2Bomb::on_body_entered(engine::Node2D* body) {
    if (exploded_ || !body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    hit_contact(body, body->global_position());
    explode();
}

void BossLevel2Bomb::on_area_entered(engine::Area2D* area) {
    if (exploded_ || !area || !area->is_in_group(GameNames::GROUP_PLAYER)) return;
    hit_contact(ServiceLocator::player_instance(), area->global_position());
    explode();
}

void BossLevel2Bomb::explode() {
    if (exploded_) return;
    exploded_ = true;
    held_ = false;
    velocity = {};
    // explode can run inside a signal of detect_area itself, so the switches wait until that
    // callback is over.
    call_deferred([this] {
        collision_shape->set_disabled(true);
        detect_area->set_monitoring_and_monitorable(false, false);
    });
    run_task(run_explosion());
}

engine::Task BossLevel2Bomb::run_explosion() {
    hurt_.clear();
    // Must be set before the query below, because try_blast ignores reports while it is false.
    blast_live_ = true;
    explosion_damage_area->set_monitoring(true);
    // The query catches whoever already stands in the circle; the area's signals catch those who
    // enter later. hurt_ keeps a target found both ways from being hurt twice.
    if (engine::PhysicsWorld2D* world = engine::PhysicsWorld2D::of(get_tree())) {
        engine::PhysicsWorld2D::ShapeQuery query;
        query.shape = engine::Shape2D::circle(BLAST_RADIUS * static_cast<float>(global_transform().x.length()));
        query.transform = engine::Transform2D::translation(global_position());
        query.collision_mask = BossLevel2::HERO_LAYER;
        query.collide_with_areas = true;
        for (const auto& found : world->intersect_shape(query, MAX_BLAST_HITS)) try_blast(found.collider);
    }
    if (CameraManager::get().can_camera_shake()) EventBus::get().camera_on_shake_start.emit();
    const bool animated = animator->sprite_frames() && animator->sprite_frames()->has_animation("explosion");
    if (animated) animator->play("explosion");
    if (explosion_sound) {
        if (auto* audio = AudioManager::instance()) audio->play_audio(explosion_sound);
    }
    co_await engine::wait_seconds(explosion_damage_duration, false);
    blast_live_ = false;
    explosion_damage_area->set_monitoring(false);
    hurt_.clear();
    if (!animated) {
        co_await engine::wait_seconds(NO_ANIMATION_WAIT_SEC, false);
    } else if (animator->is_playing() && animator->animation() == "explosion") {
        // Waited for only while the animation still plays; once it has finished, no further signal
        // would come to end the wait.
        co_await engine::wait(animator->animation_finished);
    }
    exploded.emit();
    queue_free();
}

void BossLevel2Bomb::try_blast(engine::Node* object) {
    if (!blast_live_ || !object) return;
    engine::Node* target = nullptr;
    // A tagged area stands for its player root, so several areas of one player count as one
    // target.
    if (dynamic_cast<engine::Area2D*>(object) && ObjectTag::get(object, GameNames::TAG_PLAYER_ROOT)) {
        target = ObjectTag::get(object, GameNames::TAG_PLAYER_ROOT);
    } else if (object->is_in_group(GameNames::GROUP_PLAYER)) {
        target = object;
    }
    auto* hero = dynamic_cast<PlayerDamageTarget*>(target);
    if (!hero) return;
    for (const auto& seen : hurt_) {
        if (seen.get() == target) return;
    }
    // Noted before the damage call, so a report nested inside that call finds the target already
    // listed.
    hurt_.emplace_back(target);
    const auto* at = dynamic_cast<engine::Node2D*>(target);
    hero->take_damage(explosion_damage, at ? global_position().direction_to(at->global_position()) : engine::Vec2(),
                      knockback, SOURCE);
}

}  // namespace game
