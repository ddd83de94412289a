/*
 * Carries a projectile through its life: init() stores the shot's values, prepare_for_use() arms
 * it, the physics step moves it and counts its time, and destroy() reports the end once and
 * releases it to the pool. Contacts are filtered here before the subclass hooks see them, and the
 * hooks use the shared damage helpers. The flag is_destroyed marks a spent projectile that may
 * still be showing its end animation, while _releasing marks one already on its way out.
 */
#include "game/entities/player/weapons/projectile/projectile.h"

#include <array>
#include <cstdint>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/dead_zone/dead_zone.h"
#include "game/entities/player/player.h"
#include "game/global/achievement_manager.h"
#include "game/global/destructible_damage_target.h"
#include "game/global/enemy_damage_target.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/projectile_catcher.h"
#include "game/global/service_locator.h"

namespace game {

namespace {

// A hit body as a collision object, or null. Walls and bodies hit many times a second share a
// few classes, so the answer of the cast is kept per dynamic type (a cast walks the hierarchy).
const engine::CollisionObject2D* as_collision_object(const engine::Node2D* body) {
    // One slot of a small per-thread cache. Two classes that share a slot push each other out,
    // which costs another cast but gives no wrong answer, since the stored type is compared first.
    struct Known {
        const std::type_info* type = nullptr;
        bool object = false;
    };
    thread_local std::array<Known, 8> known{};
    // The body must not be null: typeid on a null polymorphic object throws. The caller tests this
    // beforehand.
    const std::type_info* type = &typeid(*body);
    // The shift drops the low address bits, which alignment makes much alike: 0x1230 becomes
    // 0x123, and modulo 8 gives slot 3.
    Known& k = known[(reinterpret_cast<uintptr_t>(type) >> 4) % known.size()];
    if (k.type != type) k = {type, dynamic_cast<const engine::CollisionObject2D*>(body) != nullptr};
    // CollisionObject2D derives from Node2D alone, so a known answer is a plain conversion.
    return k.object ? static_cast<const engine::CollisionObject2D*>(body) : nullptr;
}

}  // namespace

Projectile::Projectile(std::string name) : engine::Area2D(std::move(name)) {
    set_collision_layer(COLLISION_LAYER);
    set_collision_mask(COLLISION_MASK);
}

Projectile::~Projectile() = default;

void Projectile::build_parts(const char* sheet, engine::Vec2 size) {
    animator = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    animator->set_sprite_frames(engine::Assets::sprite_frames(sheet));
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(size));
    visible_on_screen = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    // Centred on the projectile like its body: a size of 6 by 6 gives the rectangle from (-3, -3),
    // 6 wide and 6 high.
    visible_on_screen->set_rect({-size.x / 2, -size.y / 2, size.x, size.y});
}

// Only stores the values. It has to come before prepare_for_use(), which reads the direction for
// the rotation and, in some subclasses, for the kind of flight.
void Projectile::init(int damage_amount, float speed_px_s, engine::Vec2 flight_direction, bool can_break_defence_blocks) {
    damage = damage_amount;
    speed = speed_px_s;
    direction = flight_direction;
    can_break_blocks = can_break_defence_blocks;
}

int Projectile::weapon_type() const {
    const engine::Variant tag = get_meta(GameNames::TAG_WEAPON_TYPE);
    // -1 stands for a missing or non-numeric weapon tag, and is passed on to the achievements as
    // it is.
    return tag.is_number() ? static_cast<int>(tag.as_int()) : -1;
}

void Projectile::report_enemy_hit() {
    const int weapon = weapon_type();
    // Achievements are a service of the whole game; a projectile on a bare test tree has none.
    if (AchievementManager* achievements = AchievementManager::instance()) achievements->notify_enemy_hit(weapon);
}

void Projectile::_ready() {
    Player::apply_projectile_z_index(this);
    body_entered.connect(this, &Projectile::_on_body_entered);
    area_entered.connect(this, [this](engine::Area2D* area) {
        // A spent projectile stays in the tree while its end animation plays, so contacts in that
        // time are dropped.
        if (is_destroyed) return;
        // Dead zones come first and catchers second; the subclass sees an area only when neither
        // took the projectile. A catcher that returns false lets the normal hit go on.
        if (DeadZone* zone = DeadZone::watching(area)) {
            zone->handle_entry(this);
            return;
        }
        if (auto* catcher = ObjectTag::get_as<ProjectileCatcher>(area, GameNames::TAG_PROJECTILE_CATCHER)) {
            if (catcher->catch_projectile(*this)) return;
        }
        on_area_entered(area);
    });
    // Not limited to the end animation: any animation that reports its finish ends the projectile,
    // an idle one included.
    if (animator) animator->animation_finished.connect(this, [this] { destroy(); });
    if (visible_on_screen) {
        visible_on_screen->screen_exited.connect(this, &Projectile::_on_screen_exited);
    } else {
        engine::warning("Projectile '{}' has no on-screen notifier: leaving the screen never ends it", name());
    }
    // A projectile placed directly in a scene flies from the start; one made by a pool is bound
    // to it right after this ready step and waits for the weapon controller.
    call_deferred([this] {
        // The use count stops a second arming when someone has already prepared the projectile
        // before this deferred call runs.
        if (!pool() && _use_count == 0) prepare_for_use();
    });
}

void Projectile::pool_bind(ObjectPool* pool) {
    Poolable::pool_bind(pool);
    // Parked until the weapon controller arms it.
    prepare_for_pool();
}

// Resets what the previous use left behind, so one instance can fly many times. Speed, direction
// and damage are not touched and must be set beforehand.
void Projectile::prepare_for_use() {
    is_destroyed = false;
    _releasing = false;
    _notified = false;
    _parked = false;
    ready_timer = READY_TIMER_SEC;
    ++_use_count;
    Player::apply_projectile_z_index(this);
    _play_idle_animation();
    _align_to_direction();
    // The off-screen rule starts anew with each use, so a reused instance keeps this use's timing.
    _off_screen_check = false;
    // For this long, being off screen does not end the projectile, so one launched just outside
    // the view gets time to enter it.
    _off_screen_arm_left = ready_timer;
    set_physics_process(true);
    _set_parts_processing(true);
    _life_left = LIFETIME_SEC;
    play_hero_sound(shoot_sound);
}

void Projectile::prepare_for_pool() {
    // Parked counts as destroyed, so contact and screen signals that still arrive are ignored.
    is_destroyed = true;
    _releasing = false;
    _notified = false;
    _parked = true;
    _life_left = 0.0;
    set_process(false);
    set_physics_process(false);
    _set_parts_processing(false);
    if (visible_on_screen) visible_on_screen->forget_on_screen();
    _off_screen_check = false;
    if (animator) animator->stop();
    set_rotation(0);
}

void Projectile::_set_parts_processing(bool enabled) {
    if (animator) animator->set_process(enabled);
    if (visible_on_screen) visible_on_screen->set_process(enabled);
}

void Projectile::_play_idle_animation() {
    if (!animator || !animator->sprite_frames()) return;
    if (!animator->sprite_frames()->has_animation(idle_animation)) {
        engine::warning("Projectile '{}' has no idle animation '{}'.", name(), idle_animation);
        return;
    }
    animator->play(idle_animation);
    animator->set_frame(0);
}

void Projectile::_align_to_direction() {
    // A zero direction has no angle, so the rotation falls back to 0, which also clears any turn
    // from an earlier use.
    const bool aligned = align_rotation_to_direction && direction != engine::Vec2();
    set_rotation(aligned ? direction.angle() : 0.0f);
}

void Projectile::_physics_process(double delta_sec) {
    if (!_off_screen_check) {
        _off_screen_arm_left -= delta_sec;
        if (_off_screen_arm_left <= 0.0 && !is_destroyed) {
            _off_screen_check = true;
            // Exit signals during the waiting time were ignored, so the state is asked once here;
            // otherwise a projectile that had already left would fly on until its lifetime ran
            // out.
            if (visible_on_screen && !visible_on_screen->is_on_screen()) {
                destroy();
                return;
            }
        }
    }
    _life_left -= delta_sec;
    // Also reached by a spent projectile whose physics still runs, so a blast cannot outlast the
    // lifetime.
    if (_life_left <= 0.0) {
        destroy();
        return;
    }
    _move(delta_sec);
}

void Projectile::_move(double delta_sec) {
    // The length of the direction scales the speed: (1, 1) covers about 1.41 times the distance of
    // (1, 0).
    if (!is_destroyed) translate(direction * speed * static_cast<float>(delta_sec));
}

void Projectile::_on_screen_exited() {
    if (_off_screen_check && !is_destroyed) destroy();
}

void Projectile::_on_body_entered(engine::Node2D* body) {
    if (is_destroyed || !body) return;
    // An enemy's own slide body is no wall: enemies are hit through their tagged detection
    // areas, so a body on the enemies' layer counts only when it carries a target tag itself.
    const engine::CollisionObject2D* object = as_collision_object(body);
    // A body on both layers counts as solid and is hit; one on the enemy layer without the solid
    // one passes unless it carries a tag.
    const bool enemy_body = object && (object->collision_layer() & ENEMY_LAYER) && !(object->collision_layer() & SOLID_LAYER);
    if (enemy_body && !body->has_meta(GameNames::TAG_ENEMY_ROOT) && !body->has_meta(GameNames::TAG_DESTRUCTIBLE_ROOT)) return;
    on_body_entered(body);
}

void Projectile::on_body_entered(engine::Node2D*) {}

void Projectile::on_area_entered(engine::Area2D*) {}

engine::Node* Projectile::find_enemy_root(engine::Node* node) {
    // Starts at the node itself and climbs to the root, so the nearest tag wins; null when none is
    // found.
    for (engine::Node* at = node; at; at = at->get_parent()) {
        if (engine::Node* owner = ObjectTag::get(at, GameNames::TAG_ENEMY_ROOT)) return owner;
    }
    return nullptr;
}

void Projectile::dissolve_on_solid() {
    if (is_destroyed) return;
    is_destroyed = true;
    // Stops flight and lifetime together, so from here the end of the animation is what destroys
    // the projectile.
    set_physics_process(false);
    play_hero_sound(dead_sound);
    if (!play_end_animation(DEATH_ANIMATION)) destroy();
}

void Projectile::detonate_on_target() { destroy(); }

void Projectile::destroy() {
    // A listener of on_destroyed may call destroy() again; the flag, set before the signal, makes
    // that call return at once.
    if (_releasing) return;
    _releasing = true;
    is_destroyed = true;
    _life_left = 0.0;
    _notify_destroyed();
    release_to_pool(this);
}

void Projectile::_notify_destroyed() {
    // One signal per use: prepare_for_use() clears the flag for the next flight.
    if (_notified) return;
    _notified = true;
    on_destroyed.emit();
}

void Projectile::_exit_tree() {
    // Freed with its level while in use: the owner still hears of the end, once.
    if (_parked || _releasing || _notified) return;
    is_destroyed = true;
    _life_left = 0.0;
    _notify_destroyed();
}

// False means nothing was started and no finish signal will follow, so the caller has to destroy
// the projectile itself.
bool Projectile::play_end_animation(const std::string& animation) {
    if (!animator || !animator->sprite_frames() || !animator->sprite_frames()->has_animation(animation)) return false;
    animator->play(animation);
    animator->set_frame(0);
    return true;
}

void Projectile::play_hero_sound(Sound sound) {
    if (sound == Sound::NONE) return;
    // Without a hero or his sound controller the shot stays silent and everything else goes on.
    Player* hero = ServiceLocator::player_instance();
    if (hero && hero->sound_controller) hero->sound_controller->play_sound(sound);
}

engine::Vec2 Projectile::hit_direction(const engine::Node2D* target) const {
    // Points from the projectile to the target: from (100, 50) to (130, 50) it gives (1, 0). The
    // target must not be null.
    return (target->global_position() - global_position()).normalized();
}

bool Projectile::hit_destructible(engine::Node2D* target) {
    auto* breakable = ObjectTag::get_as<DestructibleDamageTarget>(target, GameNames::TAG_DESTRUCTIBLE_ROOT);
    if (!breakable) return false;
    breakable->take_damage(damage, can_break_blocks, hit_direction(target));
    // True tells that a breakable was found and given the damage, not that it broke; callers use
    // it to skip the enemy test.
    return true;
}

bool Projectile::hit_enemy(engine::Node2D* target, int amount, bool search_ancestors, bool report) {
    // Without the ancestor search the target must carry the enemy tag itself, so a child node of
    // an enemy is not recognised.
    engine::Node* owner = search_ancestors ? find_enemy_root(target) : ObjectTag::get(target, GameNames::TAG_ENEMY_ROOT);
    auto* enemy = dynamic_cast<EnemyDamageTarget*>(owner);
    // Covers both a missing owner and an owner that cannot take damage, as the cast gives null for
    // either.
    if (!enemy) return false;
    enemy->take_damage(amount, hit_direction(target), knockback);
    if (report) report_enemy_hit();
    return true;
}

}  // namespace game
