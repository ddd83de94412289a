#include "engine/render/visible_on_screen_notifier_2d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/camera_2d.h"
#include "engine/render/canvas.h"

namespace engine {

static_assert(offsetof(Transform2D, y) == offsetof(Transform2D, x) + sizeof(Vec2), "a transform's basis is compared as one block");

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
    const bool now = overlaps_view(xform, view);
    if (now == on_screen_) return;
    on_screen_ = now;
    if (now) {
        screen_entered.emit();
    } else {
        screen_exited.emit();
    }
}

bool VisibleOnScreenNotifier2D::overlaps_view(const Transform2D& xform, const Rect2& view) {
    // Only the origin and the view's corner moved since the last test: each of the four
    // comparisons of the overlap test moves by no more than both moves together (along its
    // axis) plus rounding, so while that stays below the margin the last test had, the answer
    // is the same. Shots and walkers cross the view in many steps between two tests.
    // (Compared bit for bit: a zero of the other sign only costs a full test.)
    if (tested_ && std::memcmp(&xform.x, &tested_xform_.x, 2 * sizeof(Vec2)) == 0 &&
        std::memcmp(&view.size, &tested_view_.size, sizeof(Vec2)) == 0) {
        const real_t shift_x = std::abs(xform.origin.x - tested_xform_.origin.x) + std::abs(view.position.x - tested_view_.position.x);
        const real_t shift_y = std::abs(xform.origin.y - tested_xform_.origin.y) + std::abs(view.position.y - tested_view_.position.y);
        if (std::max(shift_x, shift_y) < tested_margin_) return tested_result_;
    }
    const Rect2 box = xform.xform(rect_);
    // How far each comparison of Rect2::intersects is from turning.
    const real_t margins[4] = {view.position.x + view.size.x - box.position.x, box.position.x + box.size.x - view.position.x,
                               view.position.y + view.size.y - box.position.y, box.position.y + box.size.y - view.position.y};
    const bool overlap = box.intersects(view);
    // Overlapping: the nearest comparison to turn; apart: the farthest of the failing ones.
    real_t margin = overlap ? margins[0] : 0;
    for (const real_t m : margins) margin = overlap ? std::min(margin, m) : std::max(margin, -m);
    // Far more than the rounding of the few sums that place the box and the view.
    const real_t rounding = 1e-4f * (1 + std::abs(xform.origin.x) + std::abs(xform.origin.y) + std::abs(box.position.x) +
                                     std::abs(box.position.y) + box.size.x + box.size.y + std::abs(view.position.x) +
                                     std::abs(view.position.y) + view.size.x + view.size.y);
    tested_ = true;
    tested_xform_ = xform;
    tested_view_ = view;
    tested_margin_ = margin - rounding;
    tested_result_ = overlap;
    return overlap;
}

void VisibleOnScreenNotifier2D::_exit_tree() { forget_on_screen(); }

void VisibleOnScreenNotifier2D::_transform_changed() {
    at_parent_origin_ = position() == Vec2() && rotation() == 0 && scale() == Vec2(1, 1);
}

}  // namespace engine
