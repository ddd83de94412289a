#pragma once

#include "engine/render/node2d.h"

namespace engine {

// A layer of scenery that moves against the current camera at its own rate, optionally
// repeated to fill the view (skies, clouds, distant factories). Its children draw as if the
// layer's origin, in canvas pixels, sat at
//   position + motion_offset - scroll x motion_scale,
// where scroll is the camera view's top-left corner (world pixels): motion scale 1 moves with
// the world, 0 stays on the screen, 0.5 drifts at half speed. In the world layer that is the
// same as adding motion_offset + scroll x (1 - motion_scale) to the layer's position.
//
// A mirroring period above 0 on an axis repeats the layer's content every that many pixels
// along it, as many times as the view needs (the content is taken to span the period from the
// layer's origin). Only drawing moves: the nodes' own transforms stay as set, so game logic
// never sees the parallax shift.
class ParallaxLayer : public Node2D {
public:
    explicit ParallaxLayer(std::string name = "ParallaxLayer");
    ~ParallaxLayer() override;

    Vec2 motion_scale{1, 1};
    // Pixels added to the layer's place (scrolling backgrounds move this).
    Vec2 motion_offset;
    // Repeat period per axis in pixels; 0 does not repeat.
    Vec2 motion_mirroring;

    // How far the drawing of this layer moves, in canvas pixels, for a camera view whose
    // top-left corner is `scroll`: for a layer in the world (`in_world`) or under a canvas
    // layer.
    Vec2 draw_shift(Vec2 scroll, bool in_world) const;

    // Parallax layers inside any tree now; the renderer looks for them only when there are.
    static int count_in_trees() { return in_trees_; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    bool counted_ = false;
    static int in_trees_;
};

}  // namespace engine
