#pragma once

#include <string>

#include "engine/math/vec2.h"

namespace engine {
class Area2D;
class Node2D;
}  // namespace engine

namespace game {

// The area of a sign or figure that notices the hero's body: a rectangle standing on its
// owner's origin (the object's foot), watching only.
engine::Area2D* make_hero_area(engine::Node2D& owner, std::string name, engine::Vec2 size);
// Resizes it, keeping its bottom on the foot.
void set_hero_area_size(engine::Area2D& area, engine::Vec2 size);

}  // namespace game
