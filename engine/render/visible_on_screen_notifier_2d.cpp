#include "engine/render/visible_on_screen_notifier_2d.h"

#include "engine/render/camera_2d.h"
#include "engine/render/canvas.h"

namespace engine {

VisibleOnScreenNotifier2D::VisibleOnScreenNotifier2D(std::string name) : Node2D(std::move(name)) {}

void VisibleOnScreenNotifier2D::_process(double) { update_on_screen(); }

void VisibleOnScreenNotifier2D::update_on_screen() {
    if (!is_inside_tree()) return;
    const Vec2 view_size(static_cast<real_t>(Canvas::WIDTH), static_cast<real_t>(Canvas::HEIGHT));
    const Camera2D* camera = Camera2D::current_for(this);
    const Rect2 view = camera ? camera->get_view_rect(view_size) : Rect2(Vec2(), view_size);
    // A notifier at its parent's origin, neither turned nor scaled (as one usually sits), has
    // its parent's global transform: reading that one gives the same test without working out
    // the notifier's own after every move of its parent.
    const CanvasItem* parent = parent_item();
    const Transform2D xform = parent && at_parent_origin_ ? parent->global_transform() : global_transform();
    const bool now = xform.xform(rect_).intersects(view);
    if (now == on_screen_) return;
    on_screen_ = now;
    if (now) {
        screen_entered.emit();
    } else {
        screen_exited.emit();
    }
}

void VisibleOnScreenNotifier2D::_exit_tree() { forget_on_screen(); }

void VisibleOnScreenNotifier2D::_transform_changed() {
    at_parent_origin_ = position() == Vec2() && rotation() == 0 && scale() == Vec2(1, 1);
}

}  // namespace engine
