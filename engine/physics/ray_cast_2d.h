#pragma once

#include <vector>

#include "engine/core/weak_ref.h"
#include "engine/physics/collision_object_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/render/node2d.h"

namespace engine {

// A ray from this node's position to `target_position` (local pixels), cast every physics
// step while enabled, or on demand with force_raycast_update(). Its parent collision object
// is left out when `exclude_parent` is set. A ray that has not moved or changed keeps its last
// result while nothing near it changed in the world; a ray that moves within a box it looked
// into (an enemy's wall and pit rays walking along the floor) is cast against what it found
// there alone, while nothing in that box changes: in an empty box it misses without a cast.
class RayCast2D : public Node2D {
public:
    explicit RayCast2D(std::string name = "RayCast2D");

    // Whether the ray casts at every physics step (else only when force_raycast_update() asks):
    // a disabled ray is not called at the steps at all.
    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled);

    Vec2 target_position{0, 50};
    uint32_t collision_mask = 1;
    bool exclude_parent = true;
    bool collide_with_bodies = true;
    bool collide_with_areas = false;
    bool hit_from_inside = false;

    // Casts now and keeps the result.
    void force_raycast_update();
    bool is_colliding() const { return colliding_ && collider_.get() != nullptr; }
    // What the ray hit at the last cast (null once that object is freed).
    CollisionObject2D* get_collider() const { return colliding_ ? collider_.get() : nullptr; }
    int get_collider_shape() const { return shape_; }
    Vec2 get_collision_point() const { return point_; }
    // Worked out when first asked after a hit.
    Vec2 get_collision_normal() const;

    // Objects the ray passes through. An excepted object that is freed drops out, so a newcomer
    // that happens to get its address is met as any other.
    void add_exception(const CollisionObject2D* object);
    void remove_exception(const CollisionObject2D* object);
    void clear_exceptions();

    bool get_collision_mask_value(int layer_number) const;
    void set_collision_mask_value(int layer_number, bool value);

protected:
    void _physics_process(double delta_sec) override;

private:
    // What a cast depends on besides the world and where the ray lies, compared bit for bit.
    struct CastFilters {
        const CollisionObject2D* parent;
        uint32_t collision_mask;
        uint32_t exceptions_version;
        bool bodies, areas, from_inside;
    };
    struct CastInputs {
        Vec2 from;
        Vec2 to;
        CastFilters filters;
    };
    // How far around a ray's box to look for what it could meet: along the floor, where enemies
    // walk, well ahead; up and down only a little, so that a ray just above the floor finds the
    // box empty.
    static constexpr Vec2 KEPT_REACH{8, 1};
    // And how far further the way it moves: as far as it went in this many casts, at most
    // KEPT_AHEAD_MAX px along each axis.
    static constexpr real_t KEPT_AHEAD_STEPS = 8;
    static constexpr real_t KEPT_AHEAD_MAX = 8;

    // Makes the kept obstacles those of a box holding the ray of `in` (with the filters of
    // `query`): the kept ones while the ray stays inside their box and nothing there changed,
    // else those found anew around the ray.
    void keep_obstacles_around(PhysicsWorld2D& world, const CastInputs& in, const PhysicsWorld2D::RayQuery& query);
    void forget_casts();

    // The parent as a collision object (or null), worked out once per parent: the instance id
    // of the parent the answer is for (ids are never reused).
    const CollisionObject2D* parent_object() const;
    mutable uint64_t parent_object_of_ = 0;
    mutable const CollisionObject2D* parent_object_ = nullptr;

    bool enabled_ = true;
    std::vector<WeakRef<CollisionObject2D>> exceptions_;
    uint32_t exceptions_version_ = 0;
    // The last cast's inputs and the world's change stamp after it.
    bool cast_valid_ = false;
    CastInputs cast_inputs_{};
    uint64_t cast_stamp_ = 0;
    // What the ray could meet with `kept_filters_` within `kept_box_`, as of `kept_stamp_`.
    bool kept_valid_ = false;
    CastFilters kept_filters_{};
    Rect2 kept_box_;
    uint64_t kept_stamp_ = 0;
    std::vector<PhysicsWorld2D::RayObstacle> kept_;
    bool colliding_ = false;
    WeakRef<CollisionObject2D> collider_;
    int shape_ = -1;
    Vec2 point_;
    // The last hit's ray and surface, for its normal.
    Vec2 hit_from_;
    Vec2 hit_to_;
    PhysicsWorld2D::RayHitSurface hit_surface_;
    mutable bool normal_known_ = true;
    mutable Vec2 normal_;
};

}  // namespace engine
