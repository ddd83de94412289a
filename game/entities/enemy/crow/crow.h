#pragma once

#include "game/entities/enemy/enemy.h"

namespace engine {
class RayCast2D;
}

namespace game {

class CrowBomb;

// A crow that flies level across the room toward the side where the hero was when it first
// came on screen, never turning, and drops the bomb it carries once, when it passes within
// 8 px right above him with nothing solid in between. Off screen for more than 3 s after that
// first sight, it is gone.
class Crow : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/crow/crow";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/crow";
    static constexpr float DROP_REACH_X = 8.0f;
    static constexpr double DROP_CHECK_SEC = 0.05;
    static constexpr double DISAPPEAR_SEC = 3.0;
    // What blocks the drop: solids, breakables and the further obstacle layer (1, 5, 11).
    static constexpr uint32_t SIGHT_MASK = 1u | (1u << 4) | (1u << 10);
    // The registered scene's flight: 60 px/s.
    static constexpr float SCENE_SPEED = 3600.0f;

    Crow();

    // Per step: velocity x = direction x speed x step time.
    float speed = 300.0f;
    bool with_bomb = true;

    // Links.
    engine::Area2D* bomb_area = nullptr;
    CrowBomb* bomb = nullptr;

    float direction() const { return direction_; }
    bool is_bomb_fired() const { return bomb_fired_; }
    bool is_player_inside_bomb_area() const { return player_inside_bomb_area_; }

protected:
    void _enemy_ready() override;
    void _enemy_process(double delta_sec) override;
    void _enemy_physics_process(double delta_sec) override;

private:
    // Whether the hero is right below with a clear line down to his height.
    bool clear_drop() const;

    engine::RayCast2D* sight_ray_ = nullptr;
    bool first_show_ = false;
    bool bomb_fired_ = false;
    bool player_inside_bomb_area_ = false;
    double disappear_timer_ = 0.0;
    double bomb_throw_check_timer_ = 0.0;
    float direction_ = 0.0f;
};

}  // namespace game
