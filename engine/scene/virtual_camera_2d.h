#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/core/weak_ref.h"
#include "engine/math/rect2.h"
#include "engine/render/node2d.h"

namespace engine {

// Which axes a camera does not follow its target on.
enum class FollowAxisLock { NONE, VERTICAL };

// One room's camera: a priority (the CameraDirector2D gives the view to the highest), a
// follow target tracked with a dead zone and smoothing, limits the view never leaves, and the
// duration of a hand-over glide to this camera with its start and end signals. Its own
// position is where it looks when it has no target.
class VirtualCamera2D : public Node2D {
public:
    static constexpr real_t LIMIT_INF = 10000000;
    // The group every room camera joins, where the director and the levels find them.
    static constexpr const char* GROUP = "virtual_cameras";

    explicit VirtualCamera2D(std::string name = "VirtualCamera2D");

    int priority = 0;
    // Seconds the view takes to glide here when this camera takes over.
    double tween_duration = 1.0;
    FollowAxisLock follow_axis_lock = FollowAxisLock::NONE;
    // The target may move this far (pixels, full width and height) from the centre before
    // the camera follows.
    Vec2 dead_zone;
    // How quickly the camera closes the gap to its target, per second (0: at once).
    real_t smoothing = 0;
    // Limits of the view in world pixels.
    real_t limit_left = -LIMIT_INF;
    real_t limit_top = -LIMIT_INF;
    real_t limit_right = LIMIT_INF;
    real_t limit_bottom = LIMIT_INF;
    // Pixels added to the view while this camera has it, after following and limits (game
    // code sets it to shake the view); following never reads or changes it.
    Vec2 view_offset;
    // A node path resolved when the camera becomes ready (maps set it from an object link).
    std::string follow_target_path;
    // With this on the camera takes priority 1 while its target is inside its limits and 0
    // otherwise (rooms that need no zone logic of their own).
    bool claim_when_target_inside = false;

    Node2D* follow_target() const { return target_.get(); }
    void set_follow_target(Node2D* target);
    // Sets all four limits from a rectangle.
    void set_limits(const Rect2& rect);
    // Sets the limits from a rectangle of `size` centred on the camera (maps give rooms so).
    void set_size(Vec2 size);
    Vec2 size() const { return {limit_right - limit_left, limit_bottom - limit_top}; }

    // Advances following by `delta` seconds for a view of `view_size` pixels and returns the
    // view centre this camera wants.
    Vec2 update(double delta, Vec2 view_size);
    Vec2 center() const { return center_; }
    // The centre kept inside the limits for a view of `view_size`.
    Vec2 clamp_to_limits(Vec2 center, Vec2 view_size) const;

    Signal<> tween_started;
    Signal<> tween_completed;

protected:
    void _ready() override;

private:
    WeakRef<Node2D> target_;
    Vec2 center_;
    bool has_center_ = false;
};

}  // namespace engine
