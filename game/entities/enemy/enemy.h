#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/task.h"
#include "engine/math/vec2.h"
#include "engine/physics/character_body_2d.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class AudioStream;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

// The base of every enemy kind: health, hits, death, the kill report and the hero's kill
// credit. A kind's scene builds the children and links them here; the detection area (through
// which the enemy touches the hero and is hit) carries the tag "enemy_root" naming the enemy.
class Enemy : public engine::CharacterBody2D {
public:
    static constexpr int64_t PLAYER_DAMAGE_CREDIT_WINDOW_MS = 2000;
    static constexpr int Z_INDEX_DEAD = 100;
    static constexpr double DEAD_FREE_DELAY_SEC = 3.0;
    static constexpr float DEAD_JUMP_VELOCITY = -150.0f;
    static constexpr double HIT_FLASH_SEC = 0.1;

    explicit Enemy(std::string name = "Enemy");
    ~Enemy() override;

    // Exported tunables.
    int health = 1;
    // False keeps dead() from reporting the kill (enemies the hero does not defeat himself).
    bool counts_as_player_kill = true;
    std::shared_ptr<const engine::AudioStream> hurt_sound;
    std::shared_ptr<const engine::AudioStream> dead_sound;

    // Links wired by the kind's scene (any may be null).
    engine::AnimatedSprite2D* sprite = nullptr;
    engine::Area2D* detection_area = nullptr;
    // Without one the enemy counts as always on screen.
    engine::VisibleOnScreenNotifier2D* screen_notifier = nullptr;

    int current_health = 1;
    bool is_dead = false;

    // A hit; ignored while dead or off screen. At 0 health the enemy dies, thrown sideways by
    // the hit's horizontal direction x `knockback_force` and upwards.
    virtual void take_damage(int damage, engine::Vec2 damage_direction, double knockback_force = 60.0);
    // Dies once; later calls do nothing.
    virtual void dead(engine::Vec2 knockback_direction);
    // Whether the last hit was at most PLAYER_DAMAGE_CREDIT_WINDOW_MS ago (false if never hit).
    bool was_recently_damaged_by_player() const;
    // The scene file's base name, or the node's name when it was not made from a scene.
    std::string telemetry_name() const;
    bool is_on_screen() const;

protected:
    // Kinds that override it call it first.
    void _ready() override;
    // Leaves the enemy's item in the level; nothing in the base.
    virtual void _drop_item() {}

private:
    engine::Task _flash_hit();
    engine::Task _free_after_death();

    bool _was_damaged = false;
    uint64_t _last_damage_msec = 0;
};

}  // namespace game
