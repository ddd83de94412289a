#pragma once

#include <memory>
#include <string>

#include "game/entities/enemy/enemy.h"

namespace game {

// A duck behind a crate that turns toward the hero, throws a pooled knife every `idle_time`
// seconds of on-screen time with a live hero, then ducks back into cover. It can only be hurt
// while it throws: from the release frame to the end of "throw" its detection area carries
// the tag "enemy_root", and take_damage refuses every other hit.
class KnifeDuck : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/knife_duck/knife_duck";
    static constexpr const char* KNIFE_SCENE_PATH = "entities/enemy/knife_duck/knife";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/knife_duck";
    static constexpr const char* KNIFE_SHEET = "sprites/enemy/knife";

    KnifeDuck();

    // Behaviour.
    double idle_time = 2.0;
    // Knife.
    engine::Node2D* knife_point = nullptr;
    std::shared_ptr<const engine::AudioStream> throw_sound;
    std::string knife_scene = KNIFE_SCENE_PATH;
    // px/s.
    float knife_speed = 170.0f;
    int knife_spawn_frame = 1;

    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 20.0) override;
    void dead(engine::Vec2 knockback_direction) override;

    bool is_vulnerable() const { return vulnerable_; }
    double idle_timer() const { return idle_timer_; }
    float throw_dir() const { return throw_dir_; }

protected:
    void _enemy_ready() override;
    void _enemy_process(double delta_sec) override;

private:
    void set_vulnerable(bool vulnerable);
    void on_frame_changed();
    void on_animation_finished();
    void throw_knife();

    double idle_timer_ = 0.0;
    float throw_dir_ = 1.0f;
    bool vulnerable_ = false;
};

}  // namespace game
