/*
 * Carries a thrown bomb from flight to blast. Each physics step shifts it left with the road; once
 * it touches the ground slowly enough it is frozen and rolled by hand towards the truck. Touching
 * the hero or reaching the truck leads to explode(), which latches exploded_ so that later steps
 * and contacts do nothing, then starts run_explosion(). That task opens the blast area for a
 * while, waits for the animation and frees the node.
 */
#include "game/entities/bosses/level_3/boss_level_3_bomb.h"

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/bosses/level_3/boss_level_3.h"
#include "game/entities/bosses/level_3/boss_level_3_bomb_aim.h"
#include "game/entities/bosses/level_3/road_contact.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/throw_to_target.h"
#include "game/entities/player/player.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {

constexpr float RADIUS = 4.0f;
constexpr float BLAST_RADIUS = 14.0f;

engine::Area2D* make_area(engine::Node* parent, const char* name, float radius) {
    // The area is on no layer itself and looks only for the hero's layer, so the road does not
    // trigger it.
    auto* area = parent->create_child<engine::Area2D>(name);
    area->set_collision_layer(0);
    area->set_collision_mask(BossLevel3Bomb::HERO_LAYER);
    area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(radius));
    return area;
}

// The hero a node stands for: a node tagged "player_root", or one of group "player".
PlayerDamageTarget* hero_of(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* hero = ObjectTag::get_as<PlayerDamageTarget>(node, GameNames::TAG_PLAYER_ROOT)) return hero;
    return node->is_in_group(GameNames::GROUP_PLAYER) ? dynamic_cast<PlayerDamageTarget*>(node) : nullptr;
}

}  // namespace

BossLevel3Bomb::BossLevel3Bomb() : engine::RigidBody2D("BossLevel3Bomb") {
    set_scene_file_path(SCENE_PATH);
    // Lands and rests on the road; the hero's body is seen by its detect area only.
    set_collision_layer(0);
    set_collision_mask(SOLID_LAYER);
    contact_monitor = true;
    max_contacts_reported = 4;
    collision_shape = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(RADIUS));
    animator = create_child<engine::AnimatedSprite2D>("Animator");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    detect_area = make_area(this, "DetectArea", RADIUS);
    explosion_damage_area = make_area(this, "ExplosionDamageArea", BLAST_RADIUS);
    blow_sound = engine::AudioLibrary::get().load("audio/sfx/explosion");
}

BossLevel3Bomb::~BossLevel3Bomb() = default;

void BossLevel3Bomb::_ready() {
    Player::apply_projectile_z_index(this);
    // enable_falling() moves the bomb into the shared container, so it removes itself when the
    // level is unloaded.
    if (auto* bus = EventBus::instance()) bus->level_on_level_unloaded.connect(this, [this] { queue_free(); });
    detect_area->area_entered.connect(this, &BossLevel3Bomb::on_detect_area_entered);
    // Catches a hero who walks into the blast while it is open; one already inside is found by
    // run_explosion().
    const auto blast = [this](engine::Node* node) {
        if (blast_open_) hurt_blast_target(node);
    };
    explosion_damage_area->body_entered.connect(this, [blast](engine::Node2D* body) { blast(body); });
    explosion_damage_area->area_entered.connect(this, [blast](engine::Area2D* area) { blast(area); });
    explosion_damage_area->set_monitoring(false);
    animator->play("idle");
}

void BossLevel3Bomb::enable_falling() {
    // Takes the bomb off its present parent so that it no longer moves with it. The global
    // position is saved and put back, so the change of parent does not shift the bomb.
    engine::Node* container = SpawnHelper::get_container();
    if (container && get_parent() != container) {
        const engine::Vec2 at = global_position();
        reparent(container);
        set_global_position(at);
    }
    set_freeze(false);
    set_sleeping(false);
}

void BossLevel3Bomb::throw_to_target(engine::Vec2 target, engine::Vec2 target_velocity, float target_floor_y) {
    const Global* global = Global::instance();
    // The arc is computed with the same gravity_scale the body falls with, or the lob would miss
    // its aim point. A missing Global or a gravity of zero or less falls back to 980.
    const double gravity = (global && global->gravity > 0 ? global->gravity : 980.0) * gravity_scale;
    const engine::Vec2 start = global_position();
    const engine::Vec2 aim = boss_3_bomb_aim_point(start, target, target_velocity, target_floor_y, aim_lead_iterations,
                                                   landing_overshoot_compensation, gravity);
    set_linear_velocity(ballistic_launch_velocity(start, aim, gravity));
    animator->play("idle");
}

void BossLevel3Bomb::_physics_process(double delta_sec) {
    if (exploded_) return;
    if (resting_) {
        roll(delta_sec);
        return;
    }
    // The drift moves the position, not the velocity, so the lob's own speed stays free of it for
    // the settling test below. At 45 px/s and 60 steps a second this is 0.75 px a step.
    if (scroll_speed > 0) set_global_position(global_position() - engine::Vec2{static_cast<float>(scroll_speed * delta_sec), 0});
    const engine::Vec2 v = linear_velocity();
    // Both limits must hold. With the defaults, a velocity of (50, 30) has length 58.3 and
    // settles; (0, 50) is short enough at 50 but its vertical part is over 45, so the bomb keeps
    // moving under physics.
    if (touches_ground_not_hero(*this) && std::abs(v.y) < settle_vertical_speed && v.length() < stop_speed_threshold) {
        start_resting();
    }
}

void BossLevel3Bomb::start_resting() {
    if (resting_ || exploded_) return;
    resting_ = true;
    rest_y_ = global_position().y;
    // Frozen, the body no longer falls or bounces, and roll() alone moves it from here on.
    set_freeze(true);
    set_linear_velocity({});
    animator->play("idle");
}

void BossLevel3Bomb::roll(double delta_sec) {
    engine::Vec2 at = global_position();
    at.x -= static_cast<float>(scroll_speed * delta_sec);
    // Holds the height at which the bomb settled, so rolling changes x only.
    at.y = rest_y_;
    set_global_position(at);
    BossLevel3* truck = boss.get();
    // With the truck gone the bomb just keeps rolling. Otherwise it goes off once its x is at or
    // left of the truck's origin; height is not compared.
    if (!truck || at.x > truck->global_position().x) return;
    // An invulnerable or dead truck ignores the hit; the bomb goes off all the same.
    truck->take_damage(boss_damage, {-1, 0}, 0);
    explode();
}

void BossLevel3Bomb::on_detect_area_entered(engine::Area2D* area) {
    if (exploded_ || !area) return;
    auto* hero = ObjectTag::get_as<PlayerDamageTarget>(area, GameNames::TAG_PLAYER_ROOT);
    auto* hero_node = ObjectTag::get_as<engine::Node2D>(area, GameNames::TAG_PLAYER_ROOT);
    if (!hero || !hero_node) return;
    // This contact hit is not entered in blasted_, so the blast started below can hurt the same
    // hero again: 3 and then 5 with the defaults.
    hero->take_damage(damage, global_position().direction_to(hero_node->global_position()), knockback, SOURCE);
    explode();
}

void BossLevel3Bomb::hurt_blast_target(engine::Node* node) {
    PlayerDamageTarget* hero = hero_of(node);
    auto* hero_node = dynamic_cast<engine::Node2D*>(hero);
    // Keyed by the hero's node rather than by what touched the blast, so a hero met as both body
    // and area, or by both the overlap lists and the enter signals, is hurt once.
    if (!hero || !hero_node || !blasted_.insert(hero_node).second) return;
    hero->take_damage(explosion_damage, global_position().direction_to(hero_node->global_position()), knockback, SOURCE);
}

void BossLevel3Bomb::explode() {
    if (exploded_) return;
    exploded_ = true;
    set_linear_velocity({});
    // explode() can be called from the detect area's signal, in the middle of contact reporting,
    // so these changes to the body and its collision state are put off until that is over.
    call_deferred([this] {
        set_freeze(true);
        set_sleeping(true);
        collision_shape->set_disabled(true);
        detect_area->set_monitoring(false);
    });
    run_task(run_explosion());
}

engine::Task BossLevel3Bomb::run_explosion() {
    blasted_.clear();
    blast_open_ = true;
    explosion_damage_area->set_monitoring(true);
    // Covers a hero already within the radius when the area opens; blasted_ absorbs repeats from
    // the enter signals.
    for (engine::Node2D* body : explosion_damage_area->get_overlapping_bodies()) hurt_blast_target(body);
    for (engine::Area2D* area : explosion_damage_area->get_overlapping_areas()) hurt_blast_target(area);
    if (auto* cameras = CameraManager::instance(); cameras && cameras->can_camera_shake()) {
        if (auto* bus = EventBus::instance()) bus->camera_on_shake_start.emit();
    }
    Enemy::play_clip(blow_sound);
    animator->play("explosion");
    co_await engine::wait_seconds(explosion_damage_duration, false);
    blast_open_ = false;
    explosion_damage_area->set_monitoring(false);
    blasted_.clear();
    const auto* frames = animator->sprite_frames().get();
    // Waits for the signal only while the animation still runs. If it ended during the damage
    // window, the signal would not come again and the bomb would never be freed, so a fixed 0.35 s
    // is waited instead.
    if (frames && frames->has_animation("explosion") && animator->is_playing()) {
        co_await engine::wait(animator->animation_finished);
    } else {
        co_await engine::wait_seconds(NO_ANIMATION_END_SEC, false);
    }
    exploded.emit();
    queue_free();
}

}  // namespace game
