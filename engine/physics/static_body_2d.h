#pragma once

#include "engine/physics/collision_object_2d.h"

namespace engine {

// A body that does not move by itself: walls, floors, blocks. Moving it teleports it.
class StaticBody2D : public CollisionObject2D {
public:
    explicit StaticBody2D(std::string name = "StaticBody2D");

protected:
    StaticBody2D(std::string name, CollisionObjectKind kind);
};

}  // namespace engine
