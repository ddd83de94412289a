/*
 * Keeps one list of the cameras now inside trees and picks, for a node's tree, the enabled one
 * with the highest stamp. Entering, leaving, enabling and make_current each raise a shared
 * generation count, which sends the inline current_for back here for a fresh choice. The view
 * corner is worked out and kept per camera; the canvas transform and the screen centre both derive
 * from it.
 */
#include "engine/render/camera_2d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_tree.h"

namespace engine {

namespace {

std::vector<Camera2D*>& cameras_in_trees() {
    static std::vector<Camera2D*> cameras;
    return cameras;
}

// The first stamp is 1, which leaves 0 to mean "never made current"; stamps do not repeat, so a
// choice cannot tie.
uint64_t next_stamp() {
    static uint64_t stamp = 0;
    return ++stamp;
}

}  // namespace

Camera2D::Camera2D(std::string name) : Node2D(std::move(name)) {}

Camera2D::~Camera2D() {
    ++choice_generation_;
    auto& cams = cameras_in_trees();
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

void Camera2D::set_limits(const Rect2& r) {
    limit_left_ = static_cast<int>(std::floor(r.position.x));
    limit_top_ = static_cast<int>(std::floor(r.position.y));
    limit_right_ = static_cast<int>(std::floor(r.end().x));
    limit_bottom_ = static_cast<int>(std::floor(r.end().y));
}

void Camera2D::_enter_tree() {
    if (enabled_ && current_stamp_ == 0 && !current_for(this)) current_stamp_ = next_stamp();
    cameras_in_trees().push_back(this);
    // Raised after the push: the current_for call above may just have kept null for this tree, and
    // that answer must not outlive the camera's entry.
    ++choice_generation_;
}

// The stamp stays, so a camera that enters a tree again competes with its old place in the order.
void Camera2D::_exit_tree() {
    ++choice_generation_;
    auto& cams = cameras_in_trees();
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

void Camera2D::make_current() {
    current_stamp_ = next_stamp();
    ++choice_generation_;
}

void Camera2D::set_enabled(bool enabled) {
    enabled_ = enabled;
    ++choice_generation_;
}

bool Camera2D::is_current() const { return current_for(this) == this; }

Camera2D* Camera2D::choose_current_for(const Node* node) {
    if (!node || !node->get_tree()) return nullptr;
    Camera2D* best = nullptr;
    for (Camera2D* cam : cameras_in_trees()) {
        if (cam->get_tree() != node->get_tree() || !cam->enabled_ || cam->current_stamp_ == 0) continue;
        if (!best || cam->current_stamp_ > best->current_stamp_) best = cam;
    }
    // A null result is kept as well, so a tree without a camera is not searched on every call.
    known_choice_ = {choice_generation_, node->get_tree(), best};
    return best;
}

Vec2 Camera2D::compute_view_top_left(Vec2 view_size) const {
    const Vec2 centre = global_position() + offset_;
    real_t x = centre.x - view_size.x / 2;
    real_t y = centre.y - view_size.y / 2;
    // Right/bottom first, so that the left/top limits win when the room is narrower.
    x = std::min(x, static_cast<real_t>(limit_right_) - view_size.x);
    // With limits 0 and 200 and a view 256 wide, the line above gives at most -56 and this one
    // raises it to 0.
    x = std::max(x, static_cast<real_t>(limit_left_));
    y = std::min(y, static_cast<real_t>(limit_bottom_) - view_size.y);
    y = std::max(y, static_cast<real_t>(limit_top_));
    x += view_offset_.x;
    y += view_offset_.y;
    // Halves go up on both sides of zero (2.5 to 3, -2.5 to -2), so the steps stay even across the
    // origin.
    view_corner_ = {std::floor(x + 0.5f), std::floor(y + 0.5f)};
    view_corner_size_ = view_size;
    view_corner_version_ = global_transform_version();
    view_known_ = true;
    return view_corner_;
}

Vec2 Camera2D::get_screen_center_position(Vec2 view_size) const { return view_top_left(view_size) + view_size / 2; }

Transform2D Camera2D::get_canvas_transform(Vec2 view_size) const {
    return Transform2D::translation(-view_top_left(view_size));
}

}  // namespace engine
