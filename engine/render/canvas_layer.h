#pragma once

#include "engine/core/node.h"
#include "engine/math/transform2d.h"
#include "engine/math/vec2.h"

namespace engine {

// A screen-space drawing layer: canvas items below it ignore the camera and are drawn by layer
// number, above (higher) or below (negative) the world, which is layer 0. The HUD uses 100,
// the CRT filter 200. A hidden layer hides everything in it.
class CanvasLayer : public Node {
public:
    explicit CanvasLayer(std::string name = "CanvasLayer");

    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    bool visible() const { return visible_; }
    void set_visible(bool visible);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Screen offset in canvas pixels added to everything in the layer.
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset) { offset_ = offset; }
    Transform2D transform() const { return Transform2D::translation(offset_); }

    Signal<> visibility_changed;

private:
    int layer_ = 1;
    bool visible_ = true;
    Vec2 offset_;
};

}  // namespace engine
