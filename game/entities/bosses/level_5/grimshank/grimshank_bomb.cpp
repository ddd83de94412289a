/*
 * Runs a bomb from its throw to its removal. The detection signals and the fuse timer lead to
 * explode(), which lets only the first call through and starts the run_explosion() coroutine. That
 * opens the blast area for a short time, during which enter signals and one sweep of existing
 * overlaps feed blast_hit(). Both paths may report the same hero, so a set of victims decides who
 * has already been hurt.
 */
#include "game/entities/bosses/level_5/grimshank/grimshank_bomb.h"

#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/platform/os/os.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/bosses/boss_zone.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_sound.h"
#include "game/entities/player/player.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"

namespace game {

namespace {

constexpr float RADIUS = 4.0f;
constexpr float DETECT_RADIUS = 10.0f;
constexpr float BLAST_RADIUS = 22.0f;

// A zone round the bomb that looks for the hero; the detection is on, the blast waits.
engine::Area2D* make_area(engine::Node* parent, const char* name, float radius) {
    engine::Area2D* area = make_boss_zone(parent, name, engine::Shape2D::circle(radius), {}, 0, GrimshankBomb::HERO_LAYER);
    area->set_monitoring(true);
    return area;
}

// The hero a touching thing stands for: the owner named by "player_root" on an area, else the
// thing itself when it is one of group "player".
engine::Node* hero_behind(engine::Node* node) {
    if (!node) return nullptr;
    if (dynamic_cast<engine::Area2D*>(node)) {
        // Going from the area to its owner gives the same pointer as the hero's body does, which
        // is what lets blast_hit() count the two as one victim.
        if (engine::Node* owner = ObjectTag::get(node, GameNames::TAG_PLAYER_ROOT)) return owner;
    }
    return node->is_in_group(GameNames::GROUP_PLAYER) ? node : nullptr;
}

}  // namespace

GrimshankBomb::GrimshankBomb() : engine::RigidBody2D("GrimshankBomb") {
    set_scene_file_path(SCENE_PATH);
    // It bounces on the arena's solids; the hero is noticed by its areas only.
    set_collision_layer(0);
    set_collision_mask(SOLID_LAYER);
    bounce = 0.45f;
    friction = 0.5f;
    contact_monitor = true;
    max_contacts_reported = 4;
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(RADIUS));
    animator = create_child<engine::AnimatedSprite2D>("Animator");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    detect_area = make_area(this, "DetectArea", DETECT_RADIUS);
    explosion_damage_area = make_area(this, "ExplosionDamageArea", BLAST_RADIUS);
}

GrimshankBomb::~GrimshankBomb() = default;

void GrimshankBomb::_ready() {
    Player::apply_projectile_z_index(this);
    if (detect_area) {
        detect_area->area_entered.connect(this, [this](engine::Area2D* area) {
            if (ObjectTag::get(area, GameNames::TAG_PLAYER_ROOT) || area->is_in_group(GameNames::GROUP_PLAYER)) explode();
        });
        detect_area->body_entered.connect(this, [this](engine::Node2D* body) {
            if (body && body->is_in_group(GameNames::GROUP_PLAYER)) explode();
        });
    }
    if (explosion_damage_area) {
        // make_area() leaves the zone switched on; it must be off until run_explosion() opens the
        // blast.
        explosion_damage_area->set_monitoring(false);
        explosion_damage_area->body_entered.connect(this, [this](engine::Node2D* body) { blast_hit(body); });
        explosion_damage_area->area_entered.connect(this, [this](engine::Area2D* area) { blast_hit(area); });
    }
    body_entered.connect(this, [this](engine::Node2D*) { on_contact(); });
    if (animator) animator->play("idle");
    // The fuse burns from here, not from the throw, so `fuse_time` has to be set before this runs.
    // After an earlier explosion the timeout ends at the guard in explode().
    get_tree()->create_timer(fuse_time, false)->timeout.connect(this, [this] { explode(); });
}

void GrimshankBomb::throw_to_target(engine::Vec2 target) { game::throw_to_target(*this, target, ARC); }

void GrimshankBomb::on_contact() {
    if (exploded_ || bounce_sound.empty()) return;
    const double now = static_cast<double>(engine::OS::ticks_msec()) / 1000.0;
    // The negative start value lets the first contact sound. Silent contacts don't restart the
    // wait: of contacts at 1.00, 1.04 and 1.07 s the second is dropped and the third sounds, being
    // 0.07 s after the first.
    if (last_bounce_time_ >= 0.0 && now - last_bounce_time_ < BOUNCE_COOLDOWN_SEC) return;
    last_bounce_time_ = now;
    play_grimshank_sound(bounce_sound);
}

void GrimshankBomb::explode() {
    if (exploded_) return;
    exploded_ = true;
    damaged_ids_.clear();
    run_task(run_explosion());
}

engine::Task GrimshankBomb::run_explosion() {
    // The explosion can begin inside an area's enter signal, so changes to the body and its areas
    // wait until that signal is over.
    call_deferred([this] {
        set_linear_velocity({});
        set_freeze(true);
        if (detect_area) detect_area->set_monitoring(false);
        if (!explosion_damage_area) return;
        // This must come before the sweep, because blast_hit() ignores everything while the flag
        // is down.
        blast_open_ = true;
        explosion_damage_area->set_monitoring(true);
        sweep_blast();
    });
    if (auto* cameras = CameraManager::instance(); cameras && cameras->can_camera_shake()) {
        EventBus::get().camera_on_shake_start.emit();
    }
    const bool animated = animator && animator->sprite_frames() && animator->sprite_frames()->has_animation("explosion");
    if (animated) animator->play("explosion");
    play_grimshank_sound(explosion_sound);
    co_await engine::wait_seconds(explosion_damage_duration, false);
    call_deferred([this] {
        blast_open_ = false;
        if (explosion_damage_area) explosion_damage_area->set_monitoring(false);
    });
    // A clip that ended during the damage wait would not send its finished signal again, so
    // waiting for it here could keep the bomb in the tree for good.
    if (animated && animator->is_playing()) {
        co_await engine::wait(animator->animation_finished);
    } else {
        co_await engine::wait_seconds(NO_ANIMATION_END_SEC, false);
    }
    queue_free();
}

void GrimshankBomb::sweep_blast() {
    for (engine::Node2D* body : explosion_damage_area->get_overlapping_bodies()) blast_hit(body);
    for (engine::Area2D* area : explosion_damage_area->get_overlapping_areas()) blast_hit(area);
}

void GrimshankBomb::blast_hit(engine::Node* node) {
    if (!blast_open_) return;
    engine::Node* victim = hero_behind(node);
    auto* target = dynamic_cast<PlayerDamageTarget*>(victim);
    // The cast comes first, so a node that can't take damage is never recorded; insert() reports
    // false for a victim already in the set. A null victim gives a null target and ends here too.
    if (!target || !damaged_ids_.insert(victim).second) return;
    const auto* at = dynamic_cast<engine::Node2D*>(victim);
    const engine::Vec2 direction = at ? global_position().direction_to(at->global_position()) : engine::Vec2();
    target->take_damage(explosion_damage, direction, knockback, SOURCE);
}

}  // namespace game
