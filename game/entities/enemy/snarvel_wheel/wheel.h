#pragma once

#include <cstdint>
#include <memory>

#include "game/entities/destructible/destructible.h"

namespace engine {
class Area2D;
class AudioStream;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

// The spiked wheel a Snarvel throws: a breakable that bounces along the ground, hurts the hero
// it runs into (and bounces back off him, dead), and flies off when a shot or a blast breaks
// it (none of the breakable's own break steps run). Its bounces clatter, at most `hit_sound_max_count` times, never closer than
// `hit_sound_cooldown` and never when slower than `hit_sound_min_speed`. It is gone 5 s after
// it was made, or once off screen after its first second.
class Wheel : public Destructible {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_wheel/wheel";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/wheel";
    static constexpr double LIFE_SEC = 5.0;
    static constexpr double SHOW_SEC = 1.0;
    static constexpr int Z_INDEX_DEAD = 100;
    // The body on layers 6 and 7, where the hero's shots look for breakables; off layer 5,
    // which the hero stands on. Blasts find it through its detect area, on layer 5 as well.
    static constexpr uint32_t LAYER = HIT_LAYER;
    static constexpr float SHOT_OFF_SPEED_X = 100.0f;
    static constexpr float HERO_BOUNCE_SPEED_X = -30.0f;
    static constexpr float FLY_OFF_SPEED_Y = -150.0f;

    explicit Wheel(std::string name = "Wheel");

    int damage = 2;
    double knockback = 160.0;
    std::shared_ptr<const engine::AudioStream> hit_sound;
    double hit_sound_min_speed = 40.0;
    double hit_sound_cooldown = 0.12;
    int hit_sound_max_count = 3;
    // rad/s of the drawn spin (the body itself does not turn); its sign picks the way.
    double angular_velocity = 0.0;

    // Links.
    engine::Area2D* detect_area = nullptr;
    // The breakable's on-screen notifier, which also frees the wheel once it is off screen.
    engine::VisibleOnScreenNotifier2D* visible_notifier = nullptr;

    bool is_dead = false;
    int hit_sounds_played() const { return sounds_played_; }
    double life_time() const { return life_time_; }

    // A hit; ignored while dead or off screen. At 0 health it flies off with the hit's
    // horizontal direction.
    void take_damage(int damage, bool can_break_defence_block = false, engine::Vec2 damage_direction = {}) override;
    // Falls out of the level with `knockback_direction` as its velocity, touching nothing.
    void dead(engine::Vec2 knockback_direction);
    // One bounce against a body: the clatter, when the rules allow it.
    void on_bounce();

protected:
    void _ready() override;
    void _physics_process(double delta_sec) override;

private:
    void on_area_entered(engine::Area2D* area);

    double life_time_ = 0.0;
    int64_t last_sound_msec_ = -1;
    int sounds_played_ = 0;
};

}  // namespace game
