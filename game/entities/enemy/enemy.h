#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec2.h"
#include "engine/physics/character_body_2d.h"
#include "game/entities/world/item_spawn.h"
#include "game/global/enemy_damage_target.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class AudioStream;
class RayCast2D;
class Tween;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

class BaseState;
class BaseStateMachine;
class Player;

// The base of every enemy kind: health, contact damage, hits with a flash, death with a
// falling corpse, at most one drop and one kill report, the hero's kill credit and sleep while
// off screen. A kind's scene builds the children and links them here; the detection area
// (through which the enemy touches the hero and is hit) carries the tag "enemy_root" naming
// the enemy.
//
// The base owns the order of every frame and physics step: its own step first (contact
// damage, sleep, the corpse's fall), then the linked state machine's, then the kind's hook
// (_enemy_process / _enemy_physics_process). Kinds never override _process, _physics_process
// or _ready; they use the hooks.
class Enemy : public engine::CharacterBody2D, public EnemyDamageTarget {
public:
    static constexpr int64_t PLAYER_DAMAGE_CREDIT_WINDOW_MS = 2000;
    static constexpr int Z_INDEX_DEAD = 100;
    static constexpr double DEAD_FREE_DELAY_SEC = 3.0;
    static constexpr float DEAD_JUMP_VELOCITY = -150.0f;
    // Gravity of the corpse, px/s^2.
    static constexpr float CORPSE_GRAVITY = 500.0f;
    static constexpr double HIT_FLASH_SEC = 0.1;
    // Seconds between two contact hits while the hero stays inside the detection area.
    static constexpr double CONTACT_COOLDOWN_SEC = 0.1;
    // Slower than this (px/s) an enemy leaving the screen sleeps at once.
    static constexpr float MOVING_SPEED = 1.0f;
    // Collision layers: solids, the hero's body, enemies.
    static constexpr uint32_t SOLID_LAYER = 1u;
    static constexpr uint32_t HERO_LAYER = 1u << 1;
    static constexpr uint32_t ENEMY_LAYER = 1u << 2;
    // The hit sound every kind uses unless its scene names another.
    static constexpr const char* HIT_SOUND = "audio/sfx/enemy_hit";
    // The group every enemy joins when it becomes ready.
    static constexpr const char* GROUP_ENEMY = "enemy";

    explicit Enemy(std::string name = "Enemy");
    ~Enemy() override;

    // Exported tunables.
    int health = 3;
    // Damage and knockback force of one contact hit on the hero.
    int damage = 2;
    double knockback = 160.0;
    // Seconds a moving enemy keeps running after it left the screen.
    double offscreen_deactivate_delay = 2.0;
    // False keeps the kill from being reported (enemies the hero does not defeat himself).
    bool counts_as_player_kill = true;
    std::shared_ptr<const engine::AudioStream> hurt_sound;
    std::shared_ptr<const engine::AudioStream> dead_sound;
    // Whether death may drop one item of `items`.
    bool item_spawn_on_destruction = false;
    std::vector<ItemSpawn> items;

    // Links wired by the kind's scene (any may be null).
    engine::AnimatedSprite2D* sprite = nullptr;
    engine::Area2D* detection_area = nullptr;
    // Without one the enemy warns, never sleeps, and neither deals contact damage nor is hit.
    engine::VisibleOnScreenNotifier2D* screen_notifier = nullptr;
    // A kind on the state machine links it and its first state; the base enters that state
    // when the enemy becomes ready and steps the machine after its own step.
    BaseStateMachine* state_machine = nullptr;
    BaseState* initial_state = nullptr;
    // With a dead state linked, dead() reports the kill, sets is_dead (unless
    // `dead_state_marks_dead`), runs _enemy_dying(), plays the death sound and enters that
    // state with the throw; the base's own death steps do not run then.
    BaseState* dead_state = nullptr;
    // The dead state sets is_dead itself (a corpse that keeps its collision until then).
    bool dead_state_marks_dead = false;

    // The hero of the moment (the service locator's at ready, then each spawned one).
    engine::WeakRef<Player> player;
    int current_health = 3;
    bool is_dead = false;
    bool is_player_inside = false;
    // Seconds until the next contact hit may land.
    double inside_timer = 0.0;

    // Emitted after each contact hit, with the body hit.
    engine::Signal<engine::Node2D*> on_body_damage;

    // A hit; ignored while dead or off screen. At 0 health the enemy dies, thrown sideways by
    // the hit's horizontal direction x `knockback_force` and upwards.
    void take_damage(int damage, engine::Vec2 damage_direction, double knockback_force = 60.0) override;
    // Dies once; later calls do nothing.
    virtual void dead(engine::Vec2 knockback_direction);
    // One contact hit on `target` (nothing when dead or off screen).
    virtual void body_damage(engine::Node2D* target);
    // Whether the last accepted hit was at most PLAYER_DAMAGE_CREDIT_WINDOW_MS ago.
    bool was_recently_damaged_by_player() const;
    // Stamps the hit time for the kill credit; kinds that replace take_damage call it once a
    // hit has passed their own refusal tests.
    void record_player_hit();
    // What an accepted hit does after the stamp: the hit sound, the health lowered (a negative
    // amount counts as 0, health never goes below 0), the flash for a hit that hurts. True
    // when the health is 0.
    bool apply_hit(int amount);
    // Emits the kill report once, when the death counts as the hero's kill.
    void report_kill();
    // Rolls the drop table and leaves at most one item where the enemy is.
    void spawn_item();
    // The sprite's blink intensity: 0 normal, 1 full flash.
    void set_shader_intensity(float value);
    // Flashes the sprite from 1 down to `to` over `seconds`.
    void flash_hit(float to = 0.0f, double seconds = HIT_FLASH_SEC);
    // Frees the detection area at the end of the frame; no contact or hit reaches it after.
    void free_detection_area();
    // Frees the enemy DEAD_FREE_DELAY_SEC after now, once (its dead state or dead() calls it).
    void free_after_death();
    // Frees the enemy `seconds` after now, however it sleeps meanwhile.
    void free_after(double seconds);
    // Sets is_dead; turning it on takes the body and the detection area out of collision.
    void set_dead(bool value);
    // The scene file's base name, or the node's name when it was not made from a scene.
    std::string telemetry_name() const;
    bool is_on_screen() const;
    // Whether the enemy sleeps (its frame and physics steps are off).
    bool is_asleep() const { return _asleep; }
    // Faces the sprite (and `flip_base`, when linked) right for +1 and left for -1.
    void flip(float direction);
    // The facing read back from the sprite's horizontal scale (+1 without a sprite).
    float facing() const;
    // -1 when the hero stands left of the enemy, +1 when he does not, 0 without a hero.
    float side_of_hero() const;
    // Mirrors the whole body (its horizontal scale) toward the hero; nothing without one.
    void turn_toward_hero();
    // flip() toward the hero; nothing without one.
    void flip_toward_hero();
    // Node that carries rays and areas which must point the way the enemy faces.
    engine::Node2D* flip_base = nullptr;

    // What every dead state shares: the drop, the throw (`knockback` as a vector, or (0, 1)
    // when it is missing or zero), the corpse's drawing order and its removal 3 s later.
    void become_corpse(const engine::Variant& knockback);
    // The same for a corpse that falls through everything: dead, out of all collision.
    void become_falling_corpse(const engine::Variant& knockback);
    // Plays a one-shot clip (nothing for a missing one).
    static void play_clip(const std::shared_ptr<const engine::AudioStream>& clip);
    // A ray from `from` to `to` (in `parent`'s coordinates) that meets solids and is cast only
    // when ray_hits() asks, not every step.
    static engine::RayCast2D* add_check_ray(engine::Node2D* parent, const char* name, engine::Vec2 from, engine::Vec2 to);
    // Casts `ray` from where it stands now; false for a missing ray.
    static bool ray_hits(engine::RayCast2D* ray);
    // Whether a walker must turn: one of `wall_rays` meets a wall, or `floor_ray` (when there
    // is one) finds no floor ahead. Rays are cast in order until one decides.
    static bool must_turn(std::initializer_list<engine::RayCast2D*> wall_rays, engine::RayCast2D* floor_ray);
    // Adds `node` at the end of the frame to `parent` (null: the level's spawn container, or
    // the window root without one) and places it at the global position `at`; `placed` runs
    // then (an aim, a launch). Away from the physics step that asked for it.
    void add_deferred(std::unique_ptr<engine::Node> node, engine::Vec2 at,
                      std::function<void(engine::Node2D&)> placed = {}, engine::Node* parent = nullptr);

protected:
    // Builds the parts every kind has: a body of `body_size` on the enemy layer that meets
    // solids, the sprite of `sprite_sheet`, a detection area of `area_size` that meets the
    // hero, an on-screen notifier as large as the area, and the hit and death sounds.
    void build_parts(engine::Vec2 body_size, engine::Vec2 area_size, const char* sprite_sheet, const char* death_sound);

    // The contact hit itself: the cooldown and the hero's take_damage, without any test.
    void hit_target(engine::Node2D* target);

    void _ready() final;
    void _process(double delta_sec) final;
    void _physics_process(double delta_sec) final;
    void _exit_tree() override;

    // The kind's own readiness, after the base's and before the first state is entered.
    virtual void _enemy_ready() {}
    // The kind's own part of a death through its dead state: after is_dead, before the sound.
    virtual void _enemy_dying() {}
    // The kind's own frame and physics work, after the base's and the state machine's steps.
    virtual void _enemy_process(double /*delta_sec*/) {}
    virtual void _enemy_physics_process(double /*delta_sec*/) {}
    // Whether the state machine takes its frame and physics steps now (asked before each).
    virtual bool _state_machine_runs() const { return true; }
    // The kind's physics work whose result its states read in the same step: after the base's
    // step, before the state machine's.
    virtual void _enemy_physics_process_before_states(double /*delta_sec*/) {}

private:
    void _on_body_entered(engine::Node2D* body);
    void _on_body_exited(engine::Node2D* body);
    void _on_screen_entered();
    void _on_screen_exited();
    void _sleep(bool asleep);

    engine::WeakRef<engine::Node2D> _contact_target;
    std::shared_ptr<engine::Tween> _flash_tween;
    int64_t _last_player_damage_msec = -1;
    bool _kill_reported = false;
    bool _asleep = false;
    bool _sleep_pending = false;
    double _sleep_left_sec = 0.0;
    bool _free_scheduled = false;
};

}  // namespace game
