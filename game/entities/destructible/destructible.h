#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/rigid_body_2d.h"
#include "game/entities/world/item_spawn.h"
#include "game/global/destructible_damage_target.h"

namespace engine {
class AnimatedSprite2D;
class CollisionShape2D;
class Tween;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

// A breakable object: a rigid body held still until a variant sets it free. The hero's
// projectiles and blasts call take_damage() through the tag "destructible_root"; a counted hit
// blinks it, and at zero health it breaks once, at the end of that frame, in four steps that
// variants may replace: destroy (hide and free), sound, drop (one roll of its drop entry, only
// on screen) and debris (a burst of pieces). Hits while it is off screen change nothing.
class Destructible : public engine::RigidBody2D, public DestructibleDamageTarget {
public:
    static constexpr const char* SCENE_PATH = "entities/destructible/destructible";
    static constexpr const char* DEBRIS_SCENE = "entities/destructible/destructible_piece";
    static constexpr const char* SHEET = "sprites/world/world_objects";
    static constexpr double BLINK_SEC = 0.1;
    static constexpr float BLINK_REST = 0.2f;
    // Draw order of objects that fly off the screen after breaking.
    static constexpr int Z_INDEX_FLYING = 100;
    static constexpr double FLY_OFF_SEC = 3.0;
    // Breakables are on layer 5 (what blasts look for and the hero stands on), 6 and 7 (what
    // the hero's projectiles hit).
    static constexpr uint32_t BLAST_LAYER = 1u << 4;
    static constexpr uint32_t HIT_LAYER = (1u << 5) | (1u << 6);
    static constexpr uint32_t DESTRUCTIBLE_LAYER = BLAST_LAYER | HIT_LAYER;

    explicit Destructible(std::string name = "Destructible");
    ~Destructible() override;

    // ---- Parameters ----
    int health = 1;
    // Only hits with the break flag count.
    bool defence_block = false;
    // The base destroy step hides and frees the object.
    bool is_animation_destroy = true;
    // ---- Item spawn ----
    bool item_spawn_on_destruction = false;
    ItemSpawn item_spawn;
    // ---- Debris ----
    bool debris_spawn_on_destruction = false;
    std::string debris_scene;
    // Animation names of the sheet given to the pieces in turn.
    std::vector<std::string> debris_textures;
    double debris_explode_force = 180.0;
    // Half-width of the burst cone as a fraction of a half turn.
    double debris_explode_spread = 0.3;
    int debris_count = 4;
    // ---- Components ----
    engine::AnimatedSprite2D* sprite = nullptr;
    engine::CollisionShape2D* collider = nullptr;
    // Null for objects that count as always on screen.
    engine::VisibleOnScreenNotifier2D* visible_on_screen = nullptr;
    // ---- Save and sound ----
    bool is_need_save = false;
    std::string destruction_sound;
    std::string take_damage_sound;

    int current_health = 1;

    void take_damage(int damage, bool can_break_defence_block = false, engine::Vec2 damage_direction = {}) override;
    // Writes the blink amount (0 at rest, 1 at the height of a blink).
    virtual void set_shader_intensity(float value);
    bool is_destroyed() const { return _destroyed; }
    bool is_on_screen() const;
    // How many times the break steps ran (once at most for a live object).
    int break_count() const { return _break_count; }

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;

    // The four break steps, run in this order at the end of the frame of the killing hit.
    virtual void destroy_step();
    virtual void sound_step();
    virtual void drop_step();
    virtual void debris_step();

    // Builds the sprite (animation `animation` of the sheet), a rectangular solid of `size`
    // with its bottom at the origin, and an on-screen notifier as large.
    void build_body(const std::string& animation, engine::Vec2 size);
    // Hides the sprite, switches the collider off and stops the blink.
    void hide_and_disable();
    // Unfreezes the body and sends it flying up and to the right and falling through
    // everything, drawn above everything, and frees it FLY_OFF_SEC later.
    void fly_off();
    // The hit's blink: from full down to BLINK_REST over BLINK_SEC.
    void blink();
    // Frees the object `seconds` of game time from now.
    void free_after(double seconds);
    void play_sound(const std::string& path) const;
    void mark_destroyed() { _destroyed = true; }
    void clear_destroyed() { _destroyed = false; }

private:
    void run_break_steps();

    bool _destroyed = false;
    int _break_count = 0;
    std::shared_ptr<engine::Tween> _blink;
};

}  // namespace game
