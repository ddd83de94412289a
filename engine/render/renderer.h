#pragma once

#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/transform2d.h"
#include "engine/math/vec2i.h"
#include "engine/render/canvas.h"

namespace engine {

class CanvasItem;
class Node;
class ParallaxLayer;
class SceneTree;

// Draws a node tree onto a canvas. It walks the tree once, collects the visible canvas items
// and draws them sorted by canvas layer (the world is layer 0), then effective z-index, then
// tree order. World items are seen through the current Camera2D; items under a CanvasLayer
// use the layer's offset instead.
//
// A hidden canvas item hides its canvas-item children; modulate multiplies down the chain of
// canvas items; a plain Node between two items breaks the chain (as for transforms).
//
// Headless runs never call this per frame: the picture is made only when a screenshot or a
// test asks for it.
class Renderer {
public:
    // Clears the canvas to the clear colour, then draws everything under `root`.
    void render(Node* root, Canvas& canvas);
    void render(SceneTree& tree, Canvas& canvas);

    // Draws the world into a part of a larger canvas (a widened screen): the camera sees a
    // screen of the view's size, and world items, and those of canvas layers under
    // `view_root`, are moved to the view's corner and clipped to it. Other canvas layers draw
    // on the whole canvas. Null: the world fills the canvas (the default).
    void set_game_view(std::optional<Rect2i> view, const Node* view_root = nullptr);
    const std::optional<Rect2i>& game_view() const { return game_view_; }

    Color clear_color() const { return clear_color_; }
    void set_clear_color(Color color) { clear_color_ = color; }
    // Number of items drawn by the last render().
    size_t drawn_item_count() const { return entries_.size(); }

private:
    struct Entry {
        CanvasItem* item;
        int layer;
        int z;
        uint32_t order;
        uint32_t layer_index;
        Color modulate;
        // 1 + index into parallax_ for items in a parallax layer, else 0.
        uint32_t parallax;
    };
    // How the items of one parallax layer are drawn: moved by `shift` (canvas pixels) and
    // repeated at `first + k x period` for k = 0 .. count - 1 on each axis.
    struct Parallax {
        Vec2 shift;
        Vec2 period;
        Vec2i first;
        Vec2i count{1, 1};
    };
    // Adds the visible canvas items of `node`'s subtree; returns where `node`'s own entry
    // ended up, or SIZE_MAX when it has none.
    size_t collect(Node* node, int layer, uint32_t layer_index, const Color& inherited, int parent_z,
                   uint32_t parallax, bool under_view_root);
    // Works out how a parallax layer's items are drawn this time; returns its 1-based index.
    uint32_t add_parallax(const ParallaxLayer& layer, uint32_t layer_index);

    Color clear_color_ = Color::BLACK;
    std::vector<Entry> entries_;
    std::vector<Transform2D> layer_transforms_;
    std::vector<Parallax> parallax_;
    // Per entry of layer_transforms_: drawn into the game view (moved to it and clipped).
    std::vector<bool> layer_in_view_;
    std::optional<Rect2i> game_view_;
    const Node* view_root_ = nullptr;
    // The game view's top-left corner on the canvas this time (zero without a game view), and
    // the canvas's size.
    Vec2 view_corner_;
    Vec2 canvas_size_;
    Vec2 view_size_;
    // The camera view's top-left corner in world pixels.
    Vec2 scroll_;
    uint32_t next_order_ = 0;
};

}  // namespace engine
