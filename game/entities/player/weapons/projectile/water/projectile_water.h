#pragma once

#include <string>

#include "game/entities/player/weapons/projectile/projectile.h"

namespace game {

// The water cannon's droplet: thrown along its direction and pulled down by `fall_gravity`,
// it dies with `water_death_animation` after `max_lifetime`. It douses the fire it hits, pushes
// an enemy with a hit of no damage, and splashes on anything else. A dying droplet neither
// moves nor meets anything; it is not spent, so leaving the screen still ends it.
class ProjectileWater : public Projectile {
public:
    static constexpr const char* SCENE_PATH = "entities/player/weapons/projectile/water/projectile_water";

    ProjectileWater();

    // px/s^2, px/s, s.
    float fall_gravity = 320.0f;
    float launch_up = 0.0f;
    double max_lifetime = 1.0;
    std::string water_death_animation = "water_death";
    std::string splash_animation = "splash";

    engine::Vec2 velocity;
    double age = 0.0;
    bool is_dying() const { return _dying; }

    void prepare_for_use() override;
    void prepare_for_pool() override;
    void on_body_entered(engine::Node2D* body) override { _on_hit(body); }
    void on_area_entered(engine::Area2D* area) override;

protected:
    void _move(double delta_sec) override;
    void _align_to_direction() override;

private:
    void _on_hit(engine::Node2D* target);
    // Stops the droplet and plays `animation`, whose end destroys it (at once without it).
    void _play_death(const std::string& animation);

    bool _dying = false;
};

}  // namespace game
