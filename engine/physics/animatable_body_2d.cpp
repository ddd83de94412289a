/*
 * Builds a static body whose kind is ANIMATABLE rather than STATIC.
 */
#include "engine/physics/animatable_body_2d.h"

namespace engine {

AnimatableBody2D::AnimatableBody2D(std::string name)
    : StaticBody2D(std::move(name), CollisionObjectKind::ANIMATABLE) {}

}  // namespace engine
