#pragma once

#include "game/entities/enemy/enemy.h"

namespace engine {
class RayCast2D;
}  // namespace engine

namespace game {

class PirahnaAttackState;
class PirahnaSwimmingState;
class PirahnaTurnState;

// Swims to and fro in its water, turning at walls and now and then on its own, and charges
// straight ahead while it sees the hero: he is inside its sight zone (turned with the facing,
// so it looks ahead) and nothing solid lies between them. The sight is worked out at most
// every SEE_PLAYER_CHECK_INTERVAL; the states read the cached value. Speeds are per step.
class Pirahna : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/pirahna/pirahna";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/pirahna";
    static constexpr double SEE_PLAYER_CHECK_INTERVAL = 0.35;
    // What blocks the sight: solids, one-way platforms and layer 11.
    static constexpr uint32_t SIGHT_BLOCKING_MASK = 1041u;
    // Seconds of swimming on screen before a turn of its own comes due.
    static constexpr double TURN_TIME_MIN_SEC = 4.0;
    static constexpr double TURN_TIME_MAX_SEC = 5.0;

    Pirahna();
    ~Pirahna() override;

    // Exported tunables (per step).
    float speed_normal = 40.0f;
    float speed_agro = 80.0f;

    // Links.
    engine::Area2D* visible_area = nullptr;
    engine::RayCast2D* wall_check_ray = nullptr;
    PirahnaSwimmingState* swimming_state = nullptr;
    PirahnaAttackState* attack_state = nullptr;
    PirahnaTurnState* turn_state = nullptr;

    // +1 swims right, -1 left.
    int flip_dir = 1;
    // Whether one of the hero's areas is inside the sight zone.
    bool is_player_in_area = false;


    // The cached sight, at most SEE_PLAYER_CHECK_INTERVAL old.
    bool can_see_player() const { return _cached_can_see_player; }
    // Works the sight out again at the next physics step.
    void refresh_sight_soon() { _see_player_cooldown = 0.0; }
    // One horizontal slide step at `speed` (per step) the way it swims.
    void swim(float speed, double delta_sec);
    // Whether the wall ray, cast from where the piranha is now, hits.
    bool wall_ahead() const;

protected:
    void _enemy_ready() override;
    void _enemy_physics_process_before_states(double delta_sec) override;

private:
    bool sight_now() const;

    int _hero_areas_inside = 0;
    bool _cached_can_see_player = false;
    double _see_player_cooldown = 0.0;
};

}  // namespace game
