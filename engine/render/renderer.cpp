/*
 * Turns a node tree into a flat list of entries, sorts it and draws it. render() first sets the
 * view, the camera scroll and the world's transform, which collect() and add_parallax() then read
 * from members. collect() walks the tree depth first and hands layer, tint, z and parallax down to
 * the children. Entries refer to their layer's transform and parallax data by index, so those
 * lists must stay unchanged until drawing ends.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/scene_tree.h"
#include "engine/render/camera_2d.h"
#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/draw_context.h"
#include "engine/render/parallax_layer.h"

namespace engine {

void Renderer::render(SceneTree& tree, Canvas& canvas) { render(tree.root(), canvas); }

void Renderer::set_game_view(std::optional<Rect2i> view, const Node* view_root) {
    game_view_ = view;
    // Without a view the root is dropped too, so no stale node pointer is kept for comparing.
    view_root_ = view ? view_root : nullptr;
}

void Renderer::render(Node* root, Canvas& canvas) {
    canvas.reset_clip();
    canvas.clear(to_rgba8(clear_color_));
    // Cleared before the null check, so that drawn_item_count() is 0 after a render without a
    // root.
    entries_.clear();
    layer_transforms_.clear();
    layer_in_view_.clear();
    parallax_.clear();
    next_order_ = 0;
    if (!root) return;

    const Rect2i full{0, 0, canvas.width(), canvas.height()};
    const Rect2i view_rect = game_view_ ? *game_view_ : full;
    view_size_ = Vec2(static_cast<real_t>(view_rect.w), static_cast<real_t>(view_rect.h));
    view_corner_ = Vec2(static_cast<real_t>(view_rect.x), static_cast<real_t>(view_rect.y));
    canvas_size_ = Vec2(static_cast<real_t>(full.w), static_cast<real_t>(full.h));
    const Camera2D* camera = Camera2D::current_for(root);
    const Transform2D world = camera ? camera->get_canvas_transform(view_size_) : Transform2D();
    // A world origin of (-300, 0) means the view starts at x = 300. It is read before the view
    // corner is added, which would otherwise count as scroll.
    scroll_ = -world.origin;
    // Index 0 is the world in both layer lists; add_parallax relies on that to tell world layers
    // from the others.
    layer_transforms_.push_back(world.translated(view_corner_));
    layer_in_view_.push_back(true);
    collect(root, 0, 0, Color::WHITE, 0, 0, root == view_root_);

    // Equal layer and z must keep the order collect() left, as it holds both tree order and the
    // moves for show_behind_parent. An unstable sort would lose them.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.z < b.z;
    });
    for (const Entry& e : entries_) {
        // Set for each entry, because after sorting neighbours may belong to different canvas
        // layers.
        if (game_view_) canvas.set_clip(layer_in_view_[e.layer_index] ? view_rect : full);
        const Transform2D xform = layer_transforms_[e.layer_index] * e.item->global_transform();
        if (e.parallax == 0) {
            DrawContext context(canvas, xform, e.modulate);
            e.item->draw(context);
            continue;
        }
        const Parallax& p = parallax_[e.parallax - 1];
        for (int ky = p.first.y; ky < p.first.y + p.count.y; ++ky) {
            for (int kx = p.first.x; kx < p.first.x + p.count.x; ++kx) {
                const Vec2 copy(p.shift.x + static_cast<real_t>(kx) * p.period.x,
                                p.shift.y + static_cast<real_t>(ky) * p.period.y);
                // The shift is applied last, in canvas pixels, so the item's own scale and
                // rotation do not change the spacing of the copies.
                DrawContext context(canvas, Transform2D::translation(copy) * xform, e.modulate);
                e.item->draw(context);
            }
        }
    }
    canvas.reset_clip();
}

uint32_t Renderer::add_parallax(const ParallaxLayer& layer, uint32_t layer_index) {
    // Repeats more often than this per axis are not worth drawing.
    constexpr int MAX_COPIES = 64;
    Parallax p;
    p.shift = layer.draw_shift(scroll_, layer_index == 0);
    // Placed relative to the view it is seen in: the game view for the world and the level's
    // layers, the canvas for the others.
    const Vec2 corner = layer_in_view_[layer_index] ? view_corner_ : Vec2();
    // Where the layer's origin appears, measured from the corner of the view it is seen in.
    const Vec2 origin = layer_transforms_[layer_index].xform(layer.global_position()) + p.shift - corner;
    const real_t period[2] = {layer.motion_mirroring.x, layer.motion_mirroring.y};
    const real_t start[2] = {origin.x, origin.y};
    const Vec2 seen = layer_in_view_[layer_index] ? view_size_ : canvas_size_;
    const real_t extent[2] = {seen.x, seen.y};
    int first[2] = {0, 0};
    int count[2] = {1, 1};
    for (int axis = 0; axis < 2; ++axis) {
        // A period of zero or less leaves one copy at k = 0, so the period then has no effect.
        if (!(period[axis] > 0)) continue;
        // Copies k whose span [start + k period, start + (k + 1) period) meets the view.
        const auto lo = static_cast<int>(std::floor(-start[axis] / period[axis]));
        // With start 30, period 100 and extent 320, lo is -1 and hi is 3: four copies, at -70, 30,
        // 130 and 230, cover the view.
        const auto hi = static_cast<int>(std::ceil((extent[axis] - start[axis]) / period[axis]));
        first[axis] = lo;
        count[axis] = std::clamp(hi - lo, 1, MAX_COPIES);
    }
    p.period = layer.motion_mirroring;
    p.first = {first[0], first[1]};
    p.count = {count[0], count[1]};
    parallax_.push_back(p);
    return static_cast<uint32_t>(parallax_.size());
}

size_t Renderer::collect(Node* node, int layer, uint32_t layer_index, const Color& inherited, int parent_z,
                         uint32_t parallax, bool under_view_root) {
    // Once true it stays true for the whole subtree, which puts nested canvas layers into the game
    // view as well.
    under_view_root = under_view_root || node == view_root_;
    // A plain node keeps these defaults, so its children start again from white and z 0, yet stay
    // in the same layer and parallax.
    Color chain = Color::WHITE;
    int z = 0;
    // Where this node's own entry is, when it is a canvas item.
    size_t own_entry = SIZE_MAX;
    if (auto* item = dynamic_cast<CanvasItem*>(node)) {
        if (!item->visible()) return SIZE_MAX;
        chain = inherited * item->modulate();
        z = item->z_as_relative() ? parent_z + item->z_index() : item->z_index();
        if (ParallaxLayer::count_in_trees() > 0) {
            if (const auto* parallax_layer = dynamic_cast<const ParallaxLayer*>(item)) {
                // A parallax layer inside another replaces the outer one's shift for its subtree;
                // the two do not add up.
                parallax = add_parallax(*parallax_layer, layer_index);
            }
        }
        own_entry = entries_.size();
        // self_modulate goes into this entry alone, while the children inherit chain without it.
        entries_.push_back({item, layer, z, next_order_++, layer_index, chain * item->self_modulate(), parallax});
    } else if (auto* canvas_layer = dynamic_cast<CanvasLayer*>(node)) {
        if (!canvas_layer->visible()) return SIZE_MAX;
        layer = canvas_layer->layer();
        // Two canvas layers with the same number sort together but keep their own transforms.
        layer_index = static_cast<uint32_t>(layer_transforms_.size());
        const bool in_view = game_view_ && under_view_root;
        layer_transforms_.push_back(canvas_layer->transform().translated(in_view ? view_corner_ : Vec2()));
        layer_in_view_.push_back(in_view);
        parallax = 0;
    }
    const int count = node->get_child_count();
    for (int i = 0; i < count; ++i) {
        Node* child = node->get_child(i);
        const size_t first = entries_.size();
        const size_t child_entry = collect(child, layer, layer_index, chain, z, parallax, under_view_root);
        if (own_entry != SIZE_MAX && child_entry != SIZE_MAX && entries_[child_entry].item->show_behind_parent()) {
            // The child's entries move in front of this node's own; the sort by z keeps that.
            const auto begin = entries_.begin();
            // With own_entry 4, first 6 and 9 entries, the child's three move to 4 to 6 and this
            // node's entry ends at 7.
            std::rotate(begin + static_cast<long>(own_entry), begin + static_cast<long>(first), entries_.end());
            own_entry += entries_.size() - first;
        }
    }
    return own_entry;
}

}  // namespace engine
