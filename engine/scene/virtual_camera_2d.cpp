/*
 * Works out the view centre a room camera wants. Each update() can first claim priority, then
 * derives a wanted centre from the dead zone, eases towards it and clamps last. center_ carries
 * over between calls, so each result builds on the previous one. Without a live target the camera
 * heads for its own position.
 */
#include "engine/scene/virtual_camera_2d.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

VirtualCamera2D::VirtualCamera2D(std::string name) : Node2D(std::move(name)) {
    add_to_group(GROUP);
}

void VirtualCamera2D::_ready() {
    // A target given earlier through set_follow_target() wins over the path.
    if (!follow_target_path.empty() && !target_) {
        if (auto* target = get_node_or_null<Node2D>(follow_target_path)) {
            target_ = target;
        } else {
            warning("camera '{}': follow target '{}' not found", name(), follow_target_path);
        }
    }
}

void VirtualCamera2D::set_follow_target(Node2D* target) { target_ = target; }

void VirtualCamera2D::set_limits(const Rect2& rect) {
    limit_left = rect.position.x;
    limit_top = rect.position.y;
    limit_right = rect.end().x;
    limit_bottom = rect.end().y;
}

void VirtualCamera2D::set_size(Vec2 size) {
    const Vec2 c = position();
    set_limits(Rect2(c - size * 0.5f, size));
}

Vec2 VirtualCamera2D::clamp_to_limits(Vec2 c, Vec2 view_size) const {
    const Vec2 half = view_size * 0.5f;
    auto axis = [](real_t v, real_t lo, real_t hi, real_t h) {
        // A room narrower than the view is centred.
        if (hi - lo <= 2 * h) return (lo + hi) * 0.5f;
        // The early return leaves lo + h below hi - h, as std::clamp requires: limits 0..100 with
        // h 30 give 30..70.
        return std::clamp(v, lo + h, hi - h);
    };
    return {axis(c.x, limit_left, limit_right, half.x), axis(c.y, limit_top, limit_bottom, half.y)};
}

Vec2 VirtualCamera2D::update(double delta, Vec2 view_size) {
    Node2D* target = target_.get();
    if (claim_when_target_inside) {
        const bool inside = target && Rect2(limit_left, limit_top, limit_right - limit_left,
                                            limit_bottom - limit_top)
                                          .has_point(target->global_position());
        priority = inside ? 1 : 0;
    }
    if (!has_center_) {
        center_ = target ? target->global_position() : global_position();
        has_center_ = true;
    }
    Vec2 wanted = center_;
    if (target) {
        const Vec2 t = target->global_position();
        const Vec2 half_zone = dead_zone * 0.5f;
        auto follow = [](real_t c, real_t v, real_t h) {
            // Moves just enough to put the target back on the zone's edge: with c 100 and h 20, v
            // 130 gives 110, while v 115 leaves 100.
            if (v > c + h) return v - h;
            if (v < c - h) return v + h;
            return c;
        };
        wanted.x = follow(center_.x, t.x, half_zone.x);
        if (follow_axis_lock != FollowAxisLock::VERTICAL) wanted.y = follow(center_.y, t.y, half_zone.y);
    } else {
        wanted = global_position();
    }
    if (smoothing > 0 && delta > 0) {
        // Exponential decay keeps the speed independent of the frame rate: two half steps close
        // the same share of the gap as one whole step. Smoothing 5 over 0.1 s closes about 39%.
        const real_t k = 1 - static_cast<real_t>(std::exp(-smoothing * delta));
        center_ = center_.lerp(wanted, k);
    } else {
        center_ = wanted;
    }
    // The clamped value is stored, so no overshoot past a limit builds up for the camera to work
    // off later.
    center_ = clamp_to_limits(center_, view_size);
    return center_;
}

}  // namespace engine
