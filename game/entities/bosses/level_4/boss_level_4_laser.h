#pragma once

#include <memory>

#include "engine/core/task.h"
#include "engine/physics/area_2d.h"

namespace engine {
class AnimatedSprite2D;
class AudioStream;
class CollisionShape2D;
}  // namespace engine

namespace game {

// The level-4 boss's laser in one of two modes: a short shot that falls straight down from the
// gun hand and bursts on the floor line, or a beam laid between two points that its owner moves
// every frame and frees itself. It hurts the hero it touches (no memory of whom it has hit: the
// hero's own invulnerability keeps a laser from hitting again at once).
class BossLevel4Laser : public engine::Area2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_4/boss_level_4_laser";
    static constexpr const char* SOURCE = "boss_4_laser";
    static constexpr const char* SHEET = "sprites/bosses/boss_4_laser";
    static constexpr const char* BURST_ANIMATION = "ground";
    // The beam picture's height in pixels, stretched along a beam.
    static constexpr float PICTURE_LENGTH = 16.0f;
    static constexpr float MIN_SPRITE_SCALE = 0.1f;
    static constexpr uint32_t HERO_LAYER = 1u << 1;

    BossLevel4Laser();

    // ---- Settings ----
    int damage = 3;
    double knockback = 170.0;
    double death_duration = 0.12;
    bool show_ground_impact = true;
    std::shared_ptr<const engine::AudioStream> ground_hit_sound;

    // ---- Parts ----
    engine::AnimatedSprite2D* beam_sprite = nullptr;
    engine::AnimatedSprite2D* impact_animator = nullptr;
    engine::CollisionShape2D* collision_shape = nullptr;

    // A shot falling at `speed_down` from `start_position` until the global y `floor_y`.
    void setup_projectile(engine::Vec2 start_position, double speed_down, double floor_y, double width = 6.0);
    // A beam from `start_position` to `end_position`; called again whenever the points move.
    void setup_between(engine::Vec2 start_position, engine::Vec2 end_position, double width = 6.0, bool use_impact = true);
    // Ends the laser (burst, then freed); a second call does nothing.
    void stop_with_impact();

    bool is_active() const { return active_; }
    bool is_projectile() const { return projectile_; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    engine::Task finish();
    void on_body_entered(engine::Node2D* body);
    void on_area_entered(engine::Area2D* area);
    void hit(engine::Node2D* target);

    bool active_ = true;
    bool projectile_ = false;
    engine::Vec2 velocity_;
    float floor_y_ = 0;
};

}  // namespace game
