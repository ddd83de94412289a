#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {
class AnimatedSprite2D;
class ColorRect;
class Control;
class Node;
class SpriteFrames;
}  // namespace engine

// Drawing helpers for the full-screen story pictures (the intro, the outros, the finale): the
// pictures are built from flat rectangles, gradient polygons and sprite sheets at 256x224.
namespace game::scene_painter {

// A flat rectangle under `parent`.
engine::ColorRect* box(engine::Node* parent, float x, float y, float w, float h, const engine::Color& color);
// A polygon shaded from `top` to `bottom`.
void shape(engine::Node* parent, std::vector<engine::Vec2> points, const engine::Color& top,
           const engine::Color& bottom);
// A sky of horizontal bands from `top` to `bottom` over the upper `height` pixels.
void sky(engine::Node* parent, const engine::Color& top, const engine::Color& bottom, int height);
// A row of rooftops with lit windows, seeded so each picture's city is the same every run.
void city(engine::Node* parent, float base_y, const engine::Color& wall, const engine::Color& lamp, uint32_t seed,
          int lit_share, float left = -4, float right = 256, float depth = 60);
// A sprite sheet's animations under new names (new name, sheet's name, loop: 1, 0 or -1 to keep).
std::shared_ptr<engine::SpriteFrames> renamed(const char* sheet,
                                              std::initializer_list<std::tuple<const char*, const char*, int>> names);
// A sprite under `parent` at `at` playing `animation`.
engine::AnimatedSprite2D* sprite(engine::Node* parent, std::shared_ptr<const engine::SpriteFrames> frames,
                                 engine::Vec2 at, const char* animation);
// A hidden full-screen container named "Scene" for one picture.
engine::Control* new_scene(engine::Control* parent);

}  // namespace game::scene_painter
