#pragma once

#include <memory>

#include "engine/math/vec2.h"

namespace engine {
class Node2D;
}

namespace game {

// Hands a thing an enemy throws or drops (made per use, freeing itself) to the level's spawn
// container, or the window root without one, at `global_position`. Returns it, or null when
// there is nowhere to put it.
engine::Node2D* add_thrown_object(std::unique_ptr<engine::Node2D> object, engine::Vec2 global_position);

}  // namespace game
