#pragma once

#include <cstdint>

#include "engine/math/rect2.h"
#include "engine/physics/shape2d.h"

namespace engine {
class Area2D;
class Node;
}  // namespace engine

namespace game {

// A boss's overlap zone: a child area of `parent` covering `rect` (in the parent's frame) on
// `layer`, looking at `mask`; off until the boss switches it on.
engine::Area2D* make_boss_zone(engine::Node* parent, const char* name, engine::Rect2 rect, uint32_t layer, uint32_t mask);
// The same with `shape` centred on `centre`.
engine::Area2D* make_boss_zone(engine::Node* parent, const char* name, const engine::Shape2D& shape, engine::Vec2 centre,
                               uint32_t layer, uint32_t mask);

}  // namespace game
