#pragma once

#include <optional>
#include <vector>

#include "engine/math/math_funcs.h"
#include "engine/physics/collision_object_2d.h"
#include "engine/physics/kinematic_collision_2d.h"

namespace engine {

// What a character keeps of the platform's velocity when it leaves the platform.
enum class PlatformOnLeave { ADD_VELOCITY, ADD_UPWARD_VELOCITY, DO_NOTHING };

// A body moved by code: `move_and_slide` moves it by `velocity` over the physics step and
// slides along what it hits, sorting contacts into floor, wall and ceiling by their angle
// with `up_direction`. Call it from `_physics_process`. Standing on an animatable body carries
// the character along; one-way platforms let it through from below and can be dropped through
// by turning their layer off in the mask for a moment.
class CharacterBody2D : public CollisionObject2D {
public:
    explicit CharacterBody2D(std::string name = "CharacterBody2D");

    // px/s; move_and_slide changes it as it slides.
    Vec2 velocity;
    Vec2 up_direction = Vec2::UP;
    // Steepest surface (radians from up) that counts as floor.
    real_t floor_max_angle = static_cast<real_t>(PI / 4);
    // How far (pixels) the body reaches down to stay on a floor that falls away under it
    // (walking down slopes); 0 turns snapping off.
    real_t floor_snap_length = 1;
    // Standing on a slope without horizontal velocity does not slide down it.
    bool floor_stop_on_slope = true;
    int max_slides = 4;
    PlatformOnLeave platform_on_leave = PlatformOnLeave::ADD_VELOCITY;

    // Moves by velocity x the step time; true when it collided on the way.
    bool move_and_slide();
    // Moves by `motion` and stops at the first collision (returned), without sliding. With
    // `test_only` the body stays where it is.
    std::optional<KinematicCollision2D> move_and_collide(Vec2 motion, bool test_only = false);
    // True when the body placed at `from` would collide moving by `motion`.
    bool test_move(const Transform2D& from, Vec2 motion);
    // Moves down onto a floor within floor_snap_length, if there is one.
    void apply_floor_snap();

    bool is_on_floor() const { return on_floor_; }
    bool is_on_floor_only() const { return on_floor_ && !on_wall_ && !on_ceiling_; }
    bool is_on_wall() const { return on_wall_; }
    bool is_on_wall_only() const { return on_wall_ && !on_floor_ && !on_ceiling_; }
    bool is_on_ceiling() const { return on_ceiling_; }
    bool is_on_ceiling_only() const { return on_ceiling_ && !on_floor_ && !on_wall_; }
    Vec2 get_floor_normal() const { return floor_normal_; }
    Vec2 get_wall_normal() const { return wall_normal_; }
    real_t get_floor_angle() const;
    // Velocity (px/s) of the floor the body stands on.
    Vec2 get_platform_velocity() const { return platform_velocity_; }
    // Motion of the last slide and the whole last move_and_slide, and the velocity it gave.
    Vec2 get_last_motion() const { return last_motion_; }
    Vec2 get_position_delta() const { return position_delta_; }
    Vec2 get_real_velocity() const { return real_velocity_; }
    int get_slide_collision_count() const { return static_cast<int>(collisions_.size()); }
    const KinematicCollision2D* get_slide_collision(int index) const;
    const KinematicCollision2D* get_last_slide_collision() const;

    Vec2 surface_velocity() const override { return velocity; }

private:
    friend class PhysicsWorld2D;

    bool move(Vec2 motion, KinematicCollision2D& collision, bool recover = true);
    bool is_floor(Vec2 normal) const;
    bool is_ceiling(Vec2 normal) const;
    bool snap_to_floor(bool was_on_floor);
    void set_floor(const KinematicCollision2D& collision);
    // Moves with a platform (called by the world when the platform this body stands on moves).
    void carry(Vec2 delta);

    // What a call of move_and_slide starts from, compared bit for bit.
    struct SlideInputs {
        Transform2D xform;
        Vec2 velocity;
        Vec2 up_direction;
        Vec2 floor_normal;
        Vec2 platform_velocity;
        const CollisionObject2D* platform;
        real_t floor_max_angle;
        real_t floor_snap_length;
        real_t delta;
        int max_slides;
        PlatformOnLeave platform_on_leave;
        uint32_t collision_mask;
        bool floor_stop_on_slope;
        bool on_floor;
    };
    SlideInputs slide_inputs(real_t delta) const;
    Rect2 rest_region(const SlideInputs& inputs) const;
    void remember_rest(const SlideInputs& inputs);
    // Whether the body's shapes are those it had when it came to rest, bit for bit.
    bool same_shapes_as_at_rest() const;
    // The state move_and_slide leaves behind besides the collisions and the position.
    struct SlideOutputs {
        Vec2 velocity;
        Vec2 floor_normal;
        Vec2 wall_normal;
        Vec2 platform_velocity;
        WeakRef<CollisionObject2D> platform;
        Vec2 last_motion;
        bool on_floor, on_wall, on_ceiling;
    };
    // A body at rest on static ground: the last call began from `rest_inputs_` with the shapes
    // `rest_shapes_`, moved nothing and touched only static bodies and tiles. Started again from
    // the same inputs and shapes with nothing on the layers it meets changed near it in the world
    // since `rest_stamp_`, it would end the same way.
    bool rest_valid_ = false;
    SlideInputs rest_inputs_{};
    std::vector<ConvexProxy> rest_shapes_;
    SlideOutputs rest_outputs_;
    uint64_t rest_stamp_ = 0;

    bool on_floor_ = false;
    bool on_wall_ = false;
    bool on_ceiling_ = false;
    Vec2 floor_normal_;
    Vec2 wall_normal_;
    Vec2 platform_velocity_;
    WeakRef<CollisionObject2D> platform_;
    Vec2 last_motion_;
    Vec2 position_delta_;
    Vec2 real_velocity_;
    std::vector<KinematicCollision2D> collisions_;
};

}  // namespace engine
