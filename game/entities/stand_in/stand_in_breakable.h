#pragma once

#include <memory>

#include "engine/physics/static_body_2d.h"
#include "game/global/destructible_damage_target.h"

namespace engine {
class AnimatedSprite2D;
class Tween;
}  // namespace engine

namespace game {

// Stand-in: a breakable crate, or a defence block that only hits with the break flag count,
// until the world's real breakables are in. A solid body tagged "destructible_root" (and
// "defence_block"): it blinks on each counted hit and breaks once at 0 health.
class StandInBreakable : public engine::StaticBody2D, public DestructibleDamageTarget {
public:
    static constexpr const char* CRATE_SCENE_PATH = "stand_in/breakable";
    static constexpr const char* DEFENCE_BLOCK_SCENE_PATH = "stand_in/defence_block";
    static constexpr const char* SPRITE_SHEET = "sprites/stand_in/targets";
    // Solid (the hero stands on it) and on the hit-target layer.
    static constexpr uint32_t COLLISION_LAYER = 1u | (1u << 5);

    explicit StandInBreakable(bool is_defence_block = false);
    ~StandInBreakable() override;

    int health = 3;
    bool defence_block = false;

    int current_health() const { return _health; }
    int counted_hits() const { return _counted_hits; }
    bool is_broken() const { return _broken; }

    void take_damage(int damage, bool can_break_defence_block = false, engine::Vec2 damage_direction = {}) override;

protected:
    void _ready() override;

private:
    engine::AnimatedSprite2D* _sprite = nullptr;
    std::shared_ptr<engine::Tween> _blink;
    int _health = 3;
    int _counted_hits = 0;
    bool _broken = false;
};

}  // namespace game
