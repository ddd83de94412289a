/*
 * Counts the parallax layers inside trees and works out how far the drawing of one moves.
 */
#include "engine/render/parallax_layer.h"

namespace engine {

int ParallaxLayer::in_trees_ = 0;

ParallaxLayer::ParallaxLayer(std::string name) : Node2D(std::move(name)) {}

ParallaxLayer::~ParallaxLayer() {
    if (counted_) --in_trees_;
}

void ParallaxLayer::_enter_tree() {
    if (!counted_) ++in_trees_;
    counted_ = true;
}

void ParallaxLayer::_exit_tree() {
    if (counted_) --in_trees_;
    counted_ = false;
}

Vec2 ParallaxLayer::draw_shift(Vec2 scroll, bool in_world) const {
    // Scroll 100 at scale 0.25 gives +75 in the world, where the camera already took 100 away, and
    // -25 elsewhere.
    return motion_offset + scroll * (in_world ? Vec2(1, 1) - motion_scale : -motion_scale);
}

}  // namespace engine
