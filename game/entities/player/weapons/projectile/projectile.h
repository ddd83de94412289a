#pragma once

#include <cstdint>
#include <string>

#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "engine/physics/area_2d.h"
#include "game/entities/player/player_sound_controller.h"
#include "game/global/kill_zone_target.h"
#include "game/global/poolable.h"

namespace engine {
class AnimatedSprite2D;
class CollisionShape2D;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

// The base of the hero's pooled projectiles. One use: the weapon controller takes it from its
// pool, calls init(), tags it with "weapon_type", places it and calls prepare_for_use(); it
// flies (the kinds change the motion), lives at most LIFETIME_SEC, is destroyed when it leaves
// the screen (checked from READY_TIMER_SEC after the use starts), and emits `on_destroyed`
// exactly once however the use ends (a hit, its lifetime, the screen, an outside destroy(), its
// level being freed). A spent projectile (`is_destroyed`) ignores contacts; its end animation,
// when it has one, ends the use. It never frees itself while it has a pool.
//
// Targets are found by object tags on what it touches: "enemy_root", "destructible_root" (with
// "defence_block"), "fire_root". The kinds decide what a contact does. A kill zone it enters
// ends the use through destroy().
class Projectile : public engine::Area2D, public Poolable, public KillZoneTarget {
public:
    using Sound = PlayerSoundController::PlayerSounds;

    static constexpr double LIFETIME_SEC = 10.0;
    static constexpr double READY_TIMER_SEC = 0.2;
    // Nothing detects a projectile; it meets solids (layer 1), enemies (layer 3), hit targets
    // such as breakables and fires (layer 6) and kill zones. One-way platforms and water let it
    // pass.
    static constexpr uint32_t COLLISION_LAYER = 0;
    static constexpr uint32_t SOLID_LAYER = 1u;
    static constexpr uint32_t ENEMY_LAYER = 1u << 2;
    static constexpr uint32_t TARGET_LAYER = 1u << 5;
    static constexpr uint32_t COLLISION_MASK = SOLID_LAYER | ENEMY_LAYER | TARGET_LAYER | KillZoneTarget::KILL_ZONE_LAYER;
    static constexpr const char* DEATH_ANIMATION = "death";

    explicit Projectile(std::string name = "Projectile");
    ~Projectile() override;

    // ---- Exported settings (per projectile scene) ----
    engine::AnimatedSprite2D* animator = nullptr;
    std::string idle_animation = "default";
    engine::VisibleOnScreenNotifier2D* visible_on_screen = nullptr;
    bool align_rotation_to_direction = true;
    // The push given to what it hits.
    double knockback = 0.0;
    Sound shoot_sound = Sound::NONE;
    Sound dead_sound = Sound::NONE;

    // ---- Per use ----
    int damage = 1;
    float speed = 100.0f;
    engine::Vec2 direction{1, 0};
    bool can_break_blocks = false;
    // True from the moment the projectile is spent until its next use; read from outside.
    bool is_destroyed = false;
    // Seconds after the start of a use before leaving the screen destroys it.
    double ready_timer = READY_TIMER_SEC;

    // Emitted once per use when it ends.
    engine::Signal<> on_destroyed;

    // Stores the use's values; called after acquire and before prepare_for_use.
    void init(int damage_amount, float speed_px_s, engine::Vec2 flight_direction, bool can_break_defence_blocks);
    // The weapon in the tag "weapon_type" (a Global::WeaponType value), -1 without the tag.
    int weapon_type() const;
    // Credits an enemy hit to the weapon in the tag "weapon_type" (-1 without the tag).
    void report_enemy_hit();

    void pool_bind(ObjectPool* pool) override;
    // Re-arms the projectile for a use: flight animation, rotation, off-screen arming, physics,
    // lifetime, shot sound.
    void prepare_for_use() override;
    // Disarms it when it is given back to its pool.
    void prepare_for_pool() override;
    // Parked where it flew, its processing and that of its sprite and notifier off: shots come
    // and go many times a second.
    bool parks_in_place() const override { return true; }

    // Contact handling; the base does nothing.
    virtual void on_body_entered(engine::Node2D* body);
    virtual void on_area_entered(engine::Area2D* area);

    // The owner named by the first "enemy_root" tag on `node` or one of its ancestors, or null.
    static engine::Node* find_enemy_root(engine::Node* node);
    // Spends the projectile with its dead sound and its "death" animation (destroyed at once
    // without one). Nothing when already spent.
    void dissolve_on_solid();
    // What a target that explodes projectiles calls; the base destroys at once.
    virtual void detonate_on_target();
    // Ends the use: `on_destroyed` (once), then back to the pool. A second call does nothing.
    void destroy() override;

    // Uses started so far (each prepare_for_use counts one).
    int use_count() const { return _use_count; }
    // Whether leaving the screen now destroys it.
    bool is_off_screen_check_on() const { return _off_screen_check; }

protected:
    void _ready() override;
    void _exit_tree() override;
    void _physics_process(double delta_sec) final;

    // The kind's motion for one physics step; the base flies straight while not spent.
    virtual void _move(double delta_sec);
    // The rotation from the direction (0 when alignment is off or the direction is zero).
    virtual void _align_to_direction();

    // Builds what every projectile scene has: the sprite of `sheet`, a rectangular shape of
    // `size` and an on-screen notifier as large as it.
    void build_parts(const char* sheet, engine::Vec2 size);
    // Switches the frame callbacks of the sprite and the notifier (off while parked).
    void _set_parts_processing(bool enabled);
    void _play_idle_animation();
    // Plays the sprite's `animation` when it has it (its end destroys the projectile); returns
    // false, playing nothing, when it has none.
    bool play_end_animation(const std::string& animation);
    // Plays a hero sound through his sound controller, when there is a hero.
    static void play_hero_sound(Sound sound);

    // The hit direction toward `target`, normalized.
    engine::Vec2 hit_direction(const engine::Node2D* target) const;
    // Calls the breakable named by "destructible_root" on `target`; false when there is none.
    bool hit_destructible(engine::Node2D* target);
    // Hits the enemy named by "enemy_root" on `target` (or, with `search_ancestors`, on one of
    // its parents) with `amount`; reports the hit when `report`. False when there is none.
    bool hit_enemy(engine::Node2D* target, int amount, bool search_ancestors, bool report);

private:
    void _on_body_entered(engine::Node2D* body);
    void _on_screen_exited();
    void _notify_destroyed();

    bool _releasing = false;
    bool _notified = false;
    bool _off_screen_check = false;
    // Given back to the pool and not used since: its moves between the pool and the level are
    // no uses.
    bool _parked = false;
    int _use_count = 0;
    // Seconds left of the use until the off-screen rule applies, and of its lifetime.
    double _off_screen_arm_left = 0.0;
    double _life_left = 0.0;
};

}  // namespace game
