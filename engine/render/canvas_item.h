#pragma once

#include "engine/core/node.h"
#include "engine/math/color.h"
#include "engine/math/transform2d.h"

namespace engine {

class DrawContext;

// A node that can be drawn: visibility, colour modulation and draw order. The renderer walks
// the tree and draws visible canvas items by z-index, then tree order.
class CanvasItem : public Node {
public:
    explicit CanvasItem(std::string name = "CanvasItem");

    bool visible() const { return visible_; }
    void set_visible(bool visible);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible and every canvas-item ancestor visible.
    bool is_visible_in_tree() const;

    // Multiplies the colour of this item and its children.
    Color modulate() const { return modulate_; }
    void set_modulate(Color color) { modulate_ = color; }
    // Multiplies the colour of this item only.
    // The alpha of `modulate`: the item's opacity, passed on to its children.
    float opacity() const { return modulate_.a; }
    void set_opacity(double alpha) { modulate_.a = static_cast<float>(alpha); }

    Color self_modulate() const { return self_modulate_; }
    void set_self_modulate(Color color) { self_modulate_ = color; }

    // Higher z draws later (on top). Relative z adds the parent's z.
    int z_index() const { return z_index_; }
    void set_z_index(int z);
    bool z_as_relative() const { return z_as_relative_; }
    void set_z_as_relative(bool relative) { z_as_relative_ = relative; }
    // The z after adding relative parents' z.
    int effective_z_index() const;
    // Draws this item and its children just before its parent item instead of after it (at
    // the same z): fills and backdrops that belong behind their owner.
    bool show_behind_parent() const { return show_behind_parent_; }
    void set_show_behind_parent(bool behind) { show_behind_parent_ = behind; }

    // The transform from this item's local space to the canvas (world) space.
    virtual Transform2D global_transform() const;

    // Draws this item (not its children) through the renderer's context; called by the
    // renderer in draw order for every visible item.
    void draw(DrawContext& context) { _draw(context); }

    Signal<> visibility_changed;

protected:
    // What the item draws, in its local space. Plain canvas items draw nothing.
    virtual void _draw(DrawContext&) {}

    // The parent when it is a canvas item, else null. Asked on every transform and draw, so
    // the answer is kept until the parent changes.
    CanvasItem* parent_item() const {
        const Node* parent = get_parent();
        if (parent && parent->instance_id() == parent_item_of_) return parent_item_;
        return find_parent_item();
    }

private:
    // Node2D marks the cached transforms below an item stale when it moves.
    friend class Node2D;

    // Set when a cached global transform below this item was worked out from this item's, and
    // cleared once a move of this item has marked them all stale: while it is clear, a move
    // has nothing to mark below.
    mutable bool transform_read_below_ = false;
    CanvasItem* find_parent_item() const;
    mutable uint64_t parent_item_of_ = 0;  // instance id of the parent the answer is for
    mutable CanvasItem* parent_item_ = nullptr;
    bool visible_ = true;
    Color modulate_ = Color::WHITE;
    Color self_modulate_ = Color::WHITE;
    int z_index_ = 0;
    bool z_as_relative_ = true;
    bool show_behind_parent_ = false;
};

}  // namespace engine
