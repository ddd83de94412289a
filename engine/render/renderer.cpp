#include "engine/render/renderer.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/scene_tree.h"
#include "engine/render/camera_2d.h"
#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/draw_context.h"

namespace engine {

void Renderer::render(SceneTree& tree, Canvas& canvas) { render(tree.root(), canvas); }

void Renderer::render(Node* root, Canvas& canvas) {
    canvas.reset_clip();
    canvas.clear(to_rgba8(clear_color_));
    entries_.clear();
    layer_transforms_.clear();
    next_order_ = 0;
    if (!root) return;

    const Vec2 view(static_cast<real_t>(canvas.width()), static_cast<real_t>(canvas.height()));
    const Camera2D* camera = Camera2D::current_for(root);
    layer_transforms_.push_back(camera ? camera->get_canvas_transform(view) : Transform2D());
    collect(root, 0, 0, Color::WHITE, 0);

    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.z < b.z;
    });
    for (const Entry& e : entries_) {
        DrawContext context(canvas, layer_transforms_[e.layer_index] * e.item->global_transform(), e.modulate);
        e.item->draw(context);
    }
}

size_t Renderer::collect(Node* node, int layer, uint32_t layer_index, const Color& inherited, int parent_z) {
    Color chain = Color::WHITE;
    int z = 0;
    // Where this node's own entry is, when it is a canvas item.
    size_t own_entry = SIZE_MAX;
    if (auto* item = dynamic_cast<CanvasItem*>(node)) {
        if (!item->visible()) return SIZE_MAX;
        chain = inherited * item->modulate();
        z = item->z_as_relative() ? parent_z + item->z_index() : item->z_index();
        own_entry = entries_.size();
        entries_.push_back({item, layer, z, next_order_++, layer_index, chain * item->self_modulate()});
    } else if (auto* canvas_layer = dynamic_cast<CanvasLayer*>(node)) {
        if (!canvas_layer->visible()) return SIZE_MAX;
        layer = canvas_layer->layer();
        layer_index = static_cast<uint32_t>(layer_transforms_.size());
        layer_transforms_.push_back(canvas_layer->transform());
    }
    const int count = node->get_child_count();
    for (int i = 0; i < count; ++i) {
        Node* child = node->get_child(i);
        const size_t first = entries_.size();
        const size_t child_entry = collect(child, layer, layer_index, chain, z);
        if (own_entry != SIZE_MAX && child_entry != SIZE_MAX && entries_[child_entry].item->show_behind_parent()) {
            // The child's entries move in front of this node's own; the sort by z keeps that.
            const auto begin = entries_.begin();
            std::rotate(begin + static_cast<long>(own_entry), begin + static_cast<long>(first), entries_.end());
            own_entry += entries_.size() - first;
        }
    }
    return own_entry;
}

}  // namespace engine
