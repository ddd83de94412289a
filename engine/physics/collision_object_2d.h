#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collision_solver.h"
#include "engine/physics/convex_proxy.h"
#include "engine/render/node2d.h"

namespace engine {

class CollisionShape2D;
class PhysicsWorld2D;

// What a collision object is to the world.
enum class CollisionObjectKind { STATIC, ANIMATABLE, CHARACTER, RIGID, AREA, TILE_MAP };

// The base of bodies and areas: 32 collision layers (what the object is) and a mask (what it
// looks for), and the shapes of its CollisionShape2D children. It joins the tree's physics
// world when it enters the tree and leaves it when it exits. While disabled (process mode
// DISABLED, itself or through a parent: a parked pooled object) it is out of the world: not
// simulated, detected or collided with; enabled again, it comes back where it is then.
class CollisionObject2D : public Node2D {
public:
    ~CollisionObject2D() override;

    CollisionObjectKind kind() const { return kind_; }

    uint32_t collision_layer() const { return collision_layer_; }
    void set_collision_layer(uint32_t layer);
    uint32_t collision_mask() const { return collision_mask_; }
    void set_collision_mask(uint32_t mask);
    // Layer numbers run from 1 to 32; others are refused with a warning.
    bool get_collision_layer_value(int layer_number) const;
    void set_collision_layer_value(int layer_number, bool value);
    bool get_collision_mask_value(int layer_number) const;
    void set_collision_mask_value(int layer_number, bool value);

    // True for layer numbers 1..32; warns for others.
    static bool valid_layer_number(int layer_number);
    // `bits` with the bit of layer `layer_number` (1..32) set or cleared.
    static uint32_t with_layer_bit(uint32_t bits, int layer_number, bool value) {
        const uint32_t bit = 1u << (layer_number - 1);
        return value ? (bits | bit) : (bits & ~bit);
    }

    // The world of the tree while the object is inside it (disabled or not), else null.
    PhysicsWorld2D* world() const { return world_; }
    // True while the world simulates, detects and collides with this object.
    bool is_in_world() const { return slot_ >= 0; }

    // One enabled shape in world space, as the world last synchronised it.
    struct WorldShape {
        ConvexProxy proxy;
        // The bounding box of `proxy`.
        Rect2 aabb;
        // `proxy` as the box tests see it.
        ProxyBox box;
        // The shape in this object's local space.
        ConvexProxy local;
        bool one_way = false;
        // For one-way shapes: the unit direction in which the shape pushes bodies (world and
        // local space).
        Vec2 one_way_direction{0, -1};
        Vec2 one_way_local{0, -1};
        CollisionShape2D* owner = nullptr;
        // `local` turned and scaled into the world but not yet moved to the object's origin,
        // with the bounds of its points and whether proxy_box() finds a box in it. A move that
        // only translates adds the new origin to these.
        ConvexProxy turned;
        Vec2 turned_lo, turned_hi;
        bool turned_axis_aligned = false;

        // Turns `local` by the basis of `xform` (its origin aside).
        void turn(const Transform2D& xform);
        // Places the turned shape at `origin`: `proxy`, `box` and `aabb` come out as transforming
        // `local` anew would make them, bit for bit.
        void move_to(Vec2 origin);
    };
    const std::vector<WorldShape>& world_shapes() const { return world_shapes_; }
    // The bounding box of every enabled shape in world space.
    const Rect2& world_aabb() const { return world_aabb_; }

    // The velocity (px/s) of the surface for bodies touching it (platforms, rigid bodies).
    virtual Vec2 surface_velocity() const { return {}; }

protected:
    CollisionObject2D(std::string name, CollisionObjectKind kind);
    // Keeps the world in step with moves of this node; call it when overriding.
    void _transform_changed() override;
    // Leaves the world when disabled and joins it again when enabled; call it when overriding.
    void _disabled_changed(bool disabled) override;
    // Tells the world, which looks at it at the next step.
    void _parent_moved() final;

private:
    friend class CollisionShape2D;
    friend class PhysicsWorld2D;

    void add_shape_owner(CollisionShape2D* shape);
    void remove_shape_owner(CollisionShape2D* shape);
    void shapes_changed();
    // Called by the world: rebuilds the local shapes if needed and moves them to `xform`;
    // false when nothing changed.
    bool sync_shapes(const Transform2D& xform);

    CollisionObjectKind kind_;
    uint32_t collision_layer_ = 1;
    uint32_t collision_mask_ = 1;
    std::vector<CollisionShape2D*> shape_owners_;
    std::vector<WorldShape> world_shapes_;
    Rect2 world_aabb_;
    Transform2D synced_xform_;
    // The node's global transform version when it was synchronised.
    uint32_t synced_version_ = 0;
    bool local_dirty_ = true;
    bool synced_ = false;
    PhysicsWorld2D* world_ = nullptr;
    int slot_ = -1;
    bool queued_dirty_ = false;
    // In the world's list of objects a parent's move reached since the last step.
    bool parent_moved_ = false;
    // Every collision layer it has been synchronised with since it was added to the world. An
    // object that has been on no layer at all was never seen by an area, a query or a body, so
    // its moves, arrival and removal concern nobody else (the hero's pooled projectiles).
    uint32_t seen_layers_ = 0;
};

}  // namespace engine
