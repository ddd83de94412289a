#pragma once

#include "engine/render/canvas_item.h"
#include "engine/math/transform2d.h"
#include "engine/math/vec2.h"

namespace engine {

// A canvas item with a 2D transform: position (pixels), rotation (radians) and scale,
// relative to the parent canvas item. The global transform is cached and recomputed only
// after this node or an ancestor moved.
class Node2D : public CanvasItem {
public:
    explicit Node2D(std::string name = "Node2D");

    Vec2 position() const { return position_; }
    void set_position(Vec2 position);
    real_t rotation() const { return rotation_; }
    void set_rotation(real_t radians);
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 scale);
    void translate(Vec2 offset) { set_position(position_ + offset); }

    Transform2D transform() const;
    // No Node2D reworks this, so calls through a Node2D read the kept transform inline.
    Transform2D global_transform() const final {
        if (!global_dirty_) return global_;
        return compute_global_transform();
    }
    Vec2 global_position() const { return global_transform().origin; }
    // Moves the node so that its origin lands on `position` in world space.
    void set_global_position(Vec2 position);
    real_t global_rotation() const { return global_transform().rotation(); }
    // Converts between this node's local space and world space.
    Vec2 to_global(Vec2 local) const { return global_transform().xform(local); }
    Vec2 to_local(Vec2 global) const { return global_transform().xform_inv(global); }
    // Changes whenever the global transform may have changed (this node or an ancestor moved),
    // so a cache of it can be checked without working it out.
    uint32_t global_transform_version() const { return global_version_; }

protected:
    // Called after the position, rotation or scale of this node changed.
    virtual void _transform_changed() {}
    // Called when a move of an ancestor made the kept global transform stale, for nodes that set
    // `hears_parent_moves_` (a leaf costs the walk one check otherwise).
    virtual void _parent_moved() {}
    bool hears_parent_moves_ = false;

private:
    Transform2D compute_global_transform() const;
    void mark_global_dirty();
    static void mark_children_dirty(CanvasItem& item);

    Vec2 position_;
    real_t rotation_ = 0;
    Vec2 scale_{1, 1};
    mutable Transform2D global_;
    mutable bool global_dirty_ = true;
    // The local basis of a turned node, kept while its rotation and scale stay (see transform()).
    mutable bool turned_basis_known_ = false;
    mutable Vec2 turned_x_;
    mutable Vec2 turned_y_;
    // Bumped each time the cached global transform goes stale.
    uint32_t global_version_ = 0;
};

}  // namespace engine
