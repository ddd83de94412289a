/*
 * Passes the name and kind to the base; the public constructor fixes the kind as STATIC.
 */
#include "engine/physics/static_body_2d.h"

namespace engine {

StaticBody2D::StaticBody2D(std::string name) : StaticBody2D(std::move(name), CollisionObjectKind::STATIC) {}

StaticBody2D::StaticBody2D(std::string name, CollisionObjectKind kind)
    : CollisionObject2D(std::move(name), kind) {}

}  // namespace engine
