/*
 * Gives the view to one virtual camera, eases the view's centre over to it, adds the shake and
 * moves the render camera there, once per update. view_center_ holds the centre without shake or
 * view_offset; both are added only in view_center(), so a shake never feeds into the next glide.
 * The order inside update matters: the cameras are updated first, then come the switch, the glide
 * and the shake, and the render camera is placed last.
 */
#include "engine/scene/camera_director_2d.h"

#include "engine/core/scene_tree.h"
#include "engine/math/easing.h"

namespace engine {

CameraDirector2D::CameraDirector2D(std::string name) : Node(std::move(name)) {
    camera_ = create_child<Camera2D>("Camera2D");
    // Until a virtual camera takes the view (and with none at all: a screen run on its own)
    // the view shows the world from its origin, as a tree without a camera does.
    view_center_ = view_size * 0.5f;
    camera_->set_position(view_center_);
    camera_->make_current();
}

void CameraDirector2D::_process(double delta) { update(delta); }

Vec2 CameraDirector2D::view_center() const {
    const VirtualCamera2D* camera = active_.get();
    return view_center_ + shake_offset_ + (camera ? camera->view_offset : Vec2());
}

void CameraDirector2D::shake(real_t strength, double duration) {
    shake_strength_ = strength;
    shake_duration_ = duration;
    shake_left_ = duration;
}

void CameraDirector2D::update(double delta) {
    SceneTree* tree = get_tree();
    if (!tree) return;
    VirtualCamera2D* best = nullptr;
    for (Node* node : tree->get_nodes_in_group(VirtualCamera2D::GROUP)) {
        // A disabled camera (in a streamed-out room) neither follows nor competes for the view.
        if (node->effective_process_mode() == ProcessMode::DISABLED) continue;
        auto* camera = dynamic_cast<VirtualCamera2D*>(node);
        if (!camera) continue;
        camera->update(delta, view_size);
        if (!best || camera->priority > best->priority) best = camera;
    }
    // With no enabled camera left, best is null and the last active one keeps the view.
    if (best && best != active_.get()) {
        VirtualCamera2D* previous = active_.get();
        active_ = best;
        // A glide needs a camera to leave: the first one cuts straight to its centre and emits
        // nothing, while a cut between two cameras emits both signals at once.
        if (previous && has_view_ && best->tween_duration > 0) {
            tweening_ = true;
            tween_from_ = view_center_;
            tween_time_ = 0;
            tween_duration_ = best->tween_duration;
            best->tween_started.emit();
        } else {
            tweening_ = false;
            view_center_ = best->center();
            has_view_ = true;
            if (previous) {
                best->tween_started.emit();
                best->tween_completed.emit();
            }
        }
    }
    if (VirtualCamera2D* camera = active_.get()) {
        if (tweening_) {
            tween_time_ += delta;
            const double t = std::min(1.0, tween_time_ / tween_duration_);
            const auto k = static_cast<real_t>(ease_value(TransitionType::SINE, EaseType::IN_OUT, t));
            // The target is read anew each frame, so the glide ends on the camera even if it kept
            // moving.
            view_center_ = tween_from_.lerp(camera->center(), k);
            if (t >= 1.0) {
                tweening_ = false;
                camera->tween_completed.emit();
            }
        } else {
            view_center_ = camera->center();
        }
    }
    if (shake_left_ > 0) {
        shake_left_ = std::max(0.0, shake_left_ - delta);
        // Strength 8 over 0.5 seconds gives, after a first step of 0.1, 8 * 0.4 / 0.5 = 6.4
        // pixels; the division is reached only when the duration was above 0.
        const real_t amount = shake_strength_ * static_cast<real_t>(shake_left_ / shake_duration_);
        shake_offset_ = {static_cast<real_t>(shake_rng_.randf_range(-1.0, 1.0)) * amount,
                         static_cast<real_t>(shake_rng_.randf_range(-1.0, 1.0)) * amount};
    } else {
        shake_offset_ = {};
    }
    if (has_view_) camera_->set_position(view_center());
}

}  // namespace engine
