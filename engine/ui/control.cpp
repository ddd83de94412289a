#include "engine/ui/control.h"

#include <algorithm>

namespace engine {

Control::Control(std::string name) : CanvasItem(std::move(name)) {}

Vec2 Control::size() const {
    return {std::max(size_.x, custom_minimum_size_.x), std::max(size_.y, custom_minimum_size_.y)};
}

void Control::set_size(Vec2 size) {
    size = {std::max<real_t>(0, size.x), std::max<real_t>(0, size.y)};
    if (size == size_) return;
    size_ = size;
    _resized();
    resized.emit();
}

void Control::set_rect(const Rect2& rect) {
    position_ = rect.position;
    set_size(rect.size);
}

Transform2D Control::global_transform() const {
    return CanvasItem::global_transform() * Transform2D::translation(position_);
}

}  // namespace engine
