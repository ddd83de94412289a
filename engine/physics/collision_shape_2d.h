#pragma once

#include "engine/physics/shape2d.h"
#include "engine/render/node2d.h"

namespace engine {

class CollisionObject2D;

// Gives its parent collision object (body or area) a shape, placed by this node's position
// and rotation relative to the parent. Only direct children of a collision object count.
class CollisionShape2D : public Node2D {
public:
    explicit CollisionShape2D(std::string name = "CollisionShape2D", Shape2D shape = {});

    const Shape2D& shape() const { return shape_; }
    void set_shape(Shape2D shape);
    // A disabled shape neither collides nor is detected.
    bool disabled() const { return disabled_; }
    void set_disabled(bool disabled);
    // One-way shapes stop only bodies moving against this node's local up direction and
    // coming from that side (thin platforms).
    bool one_way_collision() const { return one_way_; }
    void set_one_way_collision(bool one_way);

    // The collision object this shape belongs to while in the tree, or null.
    CollisionObject2D* owner_object() const { return owner_; }

protected:
    void _transform_changed() override;

private:
    friend class CollisionObject2D;

    void notify_owner();

    Shape2D shape_;
    bool disabled_ = false;
    bool one_way_ = false;
    CollisionObject2D* owner_ = nullptr;
};

}  // namespace engine
