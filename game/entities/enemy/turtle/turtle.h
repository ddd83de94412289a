#pragma once

#include "game/entities/enemy/enemy.h"

namespace engine {
class CollisionShape2D;
class RayCast2D;
}  // namespace engine

namespace game {

class TurtleBounceState;
class TurtleDriveState;
class TurtleEmergeState;
class TurtleHiddenState;
class TurtleRevState;

// Hides in its shell until it has been on screen for `wake_time`, comes out, revs on the spot
// (shaking, puffing dust), drives off accelerating hard, bounces back from the first wall and
// hides again. Only out of the shell can it be hurt: the hero's shots hit its hurt box, which
// is switched on only then, while its damage area hurts the hero in every state. Coming out,
// it picks its way from where the hero is and from the wall it hit last. Per-step speeds as
// every enemy's; the bounce is in px/s.
class Turtle : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/turtle/turtle";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/turtle";
    // The shell's body layer (3) and the damage area's layer (4).
    static constexpr uint32_t LAYER_ENEMY = 1u << (3 - 1);
    static constexpr uint32_t LAYER_DAMAGE = 1u << (4 - 1);
    // How far ahead of the turtle a wall puff shows, px.
    static constexpr float WALL_DUST_AHEAD = 10.0f;

    Turtle();
    ~Turtle() override;

    // Exported tunables.
    // Movement, per step: 2500 starts at 41.7 px/s, 14000 tops at 233.3 px/s at 60 steps a
    // second; `acceleration` is per-step speed gained per second of driving.
    float start_speed = 2500.0f;
    float max_speed = 14000.0f;
    float acceleration = 40000.0f;
    // px/s^2, in every state.
    float gravity = 500.0f;
    // Horizontal factor of the corpse's push.
    float knockback_force = 50.0f;
    // px: a hero on the floor this close vertically is on the turtle's line.
    float attack_line_threshold = 16.0f;
    // Timings, seconds.
    double wake_time = 1.0;
    double rev_time = 1.0;
    // Wall impact: px/s away from the wall, its braking in px/s^2, seconds before hiding.
    float bounce_speed = 110.0f;
    float bounce_decel = 500.0f;
    double bounce_time = 0.3;
    // Effects.
    float dust_offset_y = -2.0f;
    float dust_offset_back = 12.0f;
    float rev_shake_pixels = 1.0f;
    float rev_shake_speed = 30.0f;
    double rev_dust_interval = 0.06;
    double drive_dust_interval = 0.18;

    // Links.
    engine::Area2D* hurtbox = nullptr;
    engine::CollisionShape2D* hurtbox_shape = nullptr;
    engine::RayCast2D* wall_check_ray = nullptr;
    TurtleHiddenState* hidden_state = nullptr;
    TurtleEmergeState* emerge_state = nullptr;
    TurtleRevState* rev_state = nullptr;
    TurtleDriveState* drive_state = nullptr;
    TurtleBounceState* bounce_state = nullptr;

    // +1 right, -1 left.
    int move_direction = 1;
    // The move direction at the last wall hit; 0 before any.
    int last_wall_dir = 0;

    // Refused in the shell, off screen or dead; the corpse is pushed by the hit's direction x
    // knockback_force, whatever the shot's own knockback.
    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 60.0) override;

    bool is_vulnerable() const { return _is_vulnerable; }
    // Out of the shell: the body leaves layer 3 and the hurt box is switched on (at the end of
    // the frame); back in, the reverse.
    void set_vulnerable(bool value);
    void flip(int direction);
    // Faces the way it should come out (see the class comment); nothing without a hero.
    void decide_direction_on_emerge();
    bool wall_ahead() const;
    // One dust puff behind the turtle at its feet (revving, driving, the start of a drive).
    void spawn_drive_dust();
    // A puff in front, the squash of the sprite, the hit sound.
    void spawn_wall_impact();
    // One physics step: the horizontal speed given in px/s, gravity, the slide.
    void move_step(float velocity_x, double delta_sec);
    // The facing of flip_base as +1 / -1.
    int flip_base_direction() const;

protected:
    void _enemy_ready() override;
    // Closes the shell for good as it dies.
    void _enemy_dying() override;
    void _enemy_process(double delta_sec) override;

private:
    void spawn_dust_at(engine::Vec2 at);
    // Whether the hero counts as on the turtle's line (in the air, flying or level with it).
    bool hero_on_attack_line(const Player& hero) const;
    void face_player();

    bool _is_vulnerable = false;
    bool _first_show = false;
    bool _first_emerge = true;
};

}  // namespace game
