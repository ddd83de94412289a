/*
 * Keeps a control's position and size and derives its global and screen rectangles from its
 * parents. The minimum size is applied when size() is read, so size_ holds the requested value.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/render/canvas_layer.h"

namespace engine {

Control::Control(std::string name) : CanvasItem(std::move(name)) {}

Vec2 Control::size() const {
    return {std::max(size_.x, custom_minimum_size_.x), std::max(size_.y, custom_minimum_size_.y)};
}

void Control::set_size(Vec2 size) {
    size = {std::max<real_t>(0, size.x), std::max<real_t>(0, size.y)};
    // An unchanged request stops here, without calling the hook or emitting the signal.
    if (size == size_) return;
    size_ = size;
    _resized();
    resized.emit();
}

void Control::set_rect(const Rect2& rect) {
    position_ = rect.position;
    set_size(rect.size);
}

Rect2 Control::get_screen_rect() const {
    Rect2 rect = get_global_rect();
    for (const Node* node = get_parent(); node; node = node->get_parent()) {
        if (const auto* layer = dynamic_cast<const CanvasLayer*>(node)) {
            rect.position += layer->offset();
            // Only the nearest canvas layer's offset counts.
            break;
        }
    }
    return rect;
}

Transform2D Control::global_transform() const {
    return CanvasItem::global_transform() * Transform2D::translation(position_);
}

}  // namespace engine
