#pragma once

#include <string>

#include "game/entities/enemy/enemy.h"

namespace engine {
class RayCast2D;
}  // namespace engine

namespace game {

// The body shared by the kinds that walk or hop along the ground (the ground Snarvels, the
// Crudgeon pistol and resin thrower, the Grobb scooter): a horizontal speed per
// step (velocity.x = speed x direction x step time), gravity, two rays on `flip_base` that
// find a wall ahead (one at knee height, one near the top of the head), hits that throw it
// back through its knockback state and a death through its dead state. Move directions are
// +1 (right) or -1 (left), read from the facing when a state is entered.
class GroundSnarvel : public Enemy {
public:
    explicit GroundSnarvel(std::string name);
    ~GroundSnarvel() override;

    // Exported tunables. Horizontal speed per step; at 60 steps a second 3000 is 50 px/s.
    float speed = 3000.0f;
    // px/s^2, added to the vertical velocity while the Snarvel moves.
    float gravity = 500.0f;

    // Links.
    engine::RayCast2D* wall_check_ray = nullptr;
    engine::RayCast2D* wall_top_check_ray = nullptr;
    // Down just ahead of the front foot (kinds that watch for drops build it).
    engine::RayCast2D* pit_check_ray = nullptr;
    BaseState* knockback_state = nullptr;

    // The base's hit; one that does not kill enters the knockback state with the push
    // (damage_direction.x, -1) x hit_push().
    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 20.0) override;

    // One physics step at `speed` along `direction` under gravity.
    void move_forward(float direction, double delta_sec);
    // One physics step standing: no horizontal speed, gravity only.
    void stand(double delta_sec);
    // One physics step under gravity, the horizontal velocity as it is (a knockback's push).
    void fall(double delta_sec);
    // Whether the pit ray finds no ground ahead of the feet (false without the ray).
    bool pit_ahead() const;
    // Whether either wall ray meets a wall.
    bool wall_ahead() const { return ray_hits(wall_top_check_ray) || ray_hits(wall_check_ray); }
    // Faces the other way; the new facing is the new move direction.
    float turn_around();
    // The knockback states' entry: plays `animation` and takes the push as the velocity.
    void enter_knockback(const char* animation, const engine::Variant& push);
    // The dead states' entry: plays `animation` (null: keeps the current one), takes the body and the detection area out of
    // all collision, leaves the drop and the corpse that falls through everything.
    void enter_corpse(const char* animation, const engine::Variant& knockback_param);

protected:
    // The parts of build_parts, then `flip_base` with the two wall rays, which reach
    // `ray_reach` px beyond the body's front. The low ray lies higher above the feet than it
    // reaches ahead, so a slope of up to 45 degrees never meets it.
    void build_ground_parts(engine::Vec2 body_size, engine::Vec2 area_size, const char* sprite_sheet,
                            const char* death_sound, float ray_reach = 3.0f);
    // The pit ray, on `flip_base`: from just ahead of the front foot to 4 px below the sole.
    void build_pit_ray();
    // px/s of the push a hit that does not kill gives.
    virtual float hit_push() const = 0;

    // Half the body's size, for rays the kinds add.
    engine::Vec2 body_half_size;
};

}  // namespace game
