#pragma once

#include "engine/core/weak_ref.h"
#include "engine/math/random_number_generator.h"
#include "engine/render/camera_2d.h"
#include "engine/scene/virtual_camera_2d.h"

namespace engine {

// Drives the view from the room cameras (group "virtual_cameras") every frame: of the cameras
// not disabled (a streamed-out room's), the one with the highest priority (the first in tree
// order on a tie) has the view; when another
// takes over, the view glides from where it was to the new camera over the new camera's
// tween_duration (ease in-out), and the new camera emits tween_started and tween_completed.
// Shakes add a decaying random offset. A Camera2D child, current from the start, shows the
// view.
class CameraDirector2D : public Node {
public:
    explicit CameraDirector2D(std::string name = "CameraDirector2D");

    // The size of the view in pixels.
    Vec2 view_size{256, 224};

    // The view's centre and rectangle (world pixels), the shake and the active camera's
    // view_offset included.
    Vec2 view_center() const;
    Rect2 view_rect() const { return Rect2(view_center() - view_size * 0.5f, view_size); }
    VirtualCamera2D* active_camera() const { return active_.get(); }
    // The render camera that shows the view.
    Camera2D* camera() const { return camera_; }
    bool is_tweening() const { return tweening_; }

    // Shakes the view by up to `strength` pixels, fading out over `duration` seconds.
    void shake(real_t strength, double duration);
    // Runs one frame of camera work (also called by _process).
    void update(double delta);

protected:
    void _process(double delta) override;

private:
    Camera2D* camera_ = nullptr;
    WeakRef<VirtualCamera2D> active_;
    Vec2 view_center_;
    bool has_view_ = false;
    bool tweening_ = false;
    Vec2 tween_from_;
    double tween_time_ = 0;
    double tween_duration_ = 0;
    real_t shake_strength_ = 0;
    double shake_duration_ = 0;
    double shake_left_ = 0;
    Vec2 shake_offset_;
    RandomNumberGenerator shake_rng_{0x5eed};
};

}  // namespace engine
