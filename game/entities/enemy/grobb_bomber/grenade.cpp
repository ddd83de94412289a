/*
 * Builds a thrown body that bounces off solid ground and ends through one of two calls: explode(),
 * reached from the fuse timer or from contact with the hero, or vanish(), reached from a room
 * change or a fall off screen. Both test and set exploded_, so only the first of them takes
 * effect. After an explosion the node stays until its "explosion" animation finishes, and that
 * handler frees it.
 */
#include "game/entities/enemy/grobb_bomber/grenade.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/player/player.h"
#include "game/global/destructible_damage_target.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"

namespace game {

namespace {
constexpr float RADIUS = 3.0f;
constexpr int MAX_BLAST_HITS = 64;
}  // namespace

Grenade::Grenade(std::string name) : engine::RigidBody2D(std::move(name)) {
    set_collision_layer(0);
    set_collision_mask(Enemy::SOLID_LAYER);
    bounce = 0.45f;
    friction = 0.4f;
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(RADIUS));
    animator = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    animator->set_autoplay("fly");
    detect_area = create_child<engine::Area2D>("DetectArea");
    detect_area->set_collision_layer(1u << 3);
    detect_area->set_collision_mask(Enemy::HERO_LAYER);
    // One pixel wider than the body (4 against 3), so the hero is noticed just before the body's
    // own outline reaches him.
    detect_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::circle(RADIUS + 1));
    notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    notifier->set_rect({-RADIUS, -RADIUS, 2 * RADIUS, 2 * RADIUS});
    blow_sound = engine::AudioLibrary::get().load("audio/sfx/explosion");
}

void Grenade::_ready() {
    Player::apply_projectile_z_index(this);
    if (detect_area) detect_area->area_entered.connect(this, &Grenade::on_area_entered);
    // Read once here, so the grenade must already be in place when it enters the tree; the fall is
    // measured from this height.
    spawn_y_ = global_position().y;
    if (auto* bus = EventBus::instance()) bus->room_on_active_room_changed.connect(this, [this](Room*) { vanish(); });
    if (notifier) {
        notifier->screen_exited.connect(this, [this] {
            // Y grows downward: a grenade that appeared at y 100 is removed if it leaves the
            // screen at 130, but kept at 120 or above the top edge, where it may still drop back.
            if (global_position().y > spawn_y_ + VANISH_BELOW_PX) vanish();
        });
    }
    get_tree()->create_timer(destroy_time, false)->timeout.connect(this, [this] { explode(); });
    animator->animation_finished.connect(this, [this] {
        if (animator->animation() == "explosion") queue_free();
    });
}

void Grenade::vanish() {
    if (exploded_) return;
    exploded_ = true;
    queue_free();
}

void Grenade::on_area_entered(engine::Area2D* area) {
    auto* target = ObjectTag::get_as<engine::Node2D>(area, GameNames::TAG_PLAYER_ROOT);
    if (!target) return;
    explode();
    if (auto* hero = dynamic_cast<PlayerDamageTarget*>(target)) {
        hero->take_damage(damage, global_position().direction_to(area->global_position()), knockback);
    }
}

void Grenade::explode() {
    if (exploded_) return;
    exploded_ = true;
    blast();
    // Contact reaches this from inside the area_entered signal, so the body's physics state is
    // changed only after that call is over.
    call_deferred([this] {
        set_freeze(true);
        set_sleeping(true);
    });
    animator->play("explosion");
    Enemy::play_clip(blow_sound);
}

void Grenade::blast() {
    engine::PhysicsWorld2D* world = engine::PhysicsWorld2D::of(get_tree());
    if (!world) return;
    engine::PhysicsWorld2D::ShapeQuery query;
    query.shape = engine::Shape2D::circle(static_cast<float>(explosion_radius));
    query.transform = engine::Transform2D::translation(global_position());
    query.collision_mask = BLAST_MASK;
    query.collide_with_areas = true;
    query.exclude = {this};
    std::vector<engine::Node*> hit;
    for (const auto& found : world->intersect_shape(query, MAX_BLAST_HITS)) {
        // The tagged root comes first, then the collider itself. A crate found through both its
        // body and an area gives the same owner twice, and the `hit` list lets it take damage
        // once.
        engine::Node* owner = ObjectTag::get(found.collider, GameNames::TAG_DESTRUCTIBLE_ROOT);
        if (!owner && dynamic_cast<DestructibleDamageTarget*>(found.collider)) owner = found.collider;
        auto* breakable = dynamic_cast<DestructibleDamageTarget*>(owner);
        if (!breakable || std::find(hit.begin(), hit.end(), owner) != hit.end()) continue;
        hit.push_back(owner);
        const auto* at = dynamic_cast<engine::Node2D*>(owner);
        breakable->take_damage(explosion_damage, true,
                               at ? global_position().direction_to(at->global_position()) : engine::Vec2());
    }
}

}  // namespace game
