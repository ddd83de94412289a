#pragma once

#include "engine/math/rect2.h"
#include "engine/math/transform2d.h"
#include "engine/math/vec2.h"
#include "engine/render/node2d.h"

namespace engine {

// The view of the world: the current camera's position (plus `offset`) is the centre of the
// canvas, kept inside the limits (world pixels; the left and top limits win when the limits
// are narrower than the view), then moved by `view_offset`. The view's top-left corner is
// rounded to whole pixels.
//
// Of the enabled cameras in a tree, the one made current last is used; the first enabled
// camera that enters a tree without a current camera becomes current. Without a camera the
// world is drawn untransformed (world origin at the canvas's top-left corner). Follow logic
// (targets, smoothing, hand-overs) belongs to whoever moves the camera.
class Camera2D : public Node2D {
public:
    static constexpr int NO_LIMIT = 10000000;

    explicit Camera2D(std::string name = "Camera2D");
    ~Camera2D() override;

    // Offset of the view centre from the camera's position, in pixels.
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset) {
        offset_ = offset;
        view_known_ = false;
    }
    // Pixels the view moves after the limits were applied (shakes set it): it may show
    // beyond the limits and never changes where the camera itself is.
    Vec2 view_offset() const { return view_offset_; }
    void set_view_offset(Vec2 offset) {
        view_offset_ = offset;
        view_known_ = false;
    }

    int limit_left() const { return limit_left_; }
    int limit_top() const { return limit_top_; }
    int limit_right() const { return limit_right_; }
    int limit_bottom() const { return limit_bottom_; }
    void set_limit_left(int v) { set_limit(limit_left_, v); }
    void set_limit_top(int v) { set_limit(limit_top_, v); }
    void set_limit_right(int v) { set_limit(limit_right_, v); }
    void set_limit_bottom(int v) { set_limit(limit_bottom_, v); }
    // Sets all four limits from a world rectangle.
    void set_limits(const Rect2& world_rect);

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Makes this camera the one its tree draws with (also before it enters the tree).
    void make_current();
    bool is_current() const;

    // The world point shown at the canvas centre, after the limits.
    Vec2 get_screen_center_position(Vec2 view_size) const;
    // World rectangle shown on a canvas of `view_size` pixels.
    Rect2 get_view_rect(Vec2 view_size) const { return {view_top_left(view_size), view_size}; }
    // The world -> canvas transform for a canvas of `view_size` pixels.
    Transform2D get_canvas_transform(Vec2 view_size) const;

    // The camera the tree of `node` draws with, or null. Every on-screen notifier asks each
    // frame, so the kept answer is read inline.
    static Camera2D* current_for(const Node* node) {
        if (node && node->get_tree() && known_choice_.generation == choice_generation_ &&
            known_choice_.tree == node->get_tree()) {
            return known_choice_.camera;
        }
        return choose_current_for(node);
    }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    // The camera a tree draws with, as last worked out, and the count of changes of choice
    // (cameras entering, leaving, enabled, made current) it was worked out at; zero at start.
    struct KnownChoice {
        uint64_t generation;
        const SceneTree* tree;
        Camera2D* camera;
    };
    static inline uint64_t choice_generation_ = 0;
    static inline KnownChoice known_choice_;
    static Camera2D* choose_current_for(const Node* node);

    // The view's top-left corner; the kept one while nothing it depends on changed.
    Vec2 view_top_left(Vec2 view_size) const {
        if (view_known_ && view_corner_size_ == view_size && view_corner_version_ == global_transform_version()) {
            return view_corner_;
        }
        return compute_view_top_left(view_size);
    }
    Vec2 compute_view_top_left(Vec2 view_size) const;
    void set_limit(int& limit, int value) {
        limit = value;
        view_known_ = false;
    }

    Vec2 offset_;
    Vec2 view_offset_;
    int limit_left_ = -NO_LIMIT;
    int limit_top_ = -NO_LIMIT;
    int limit_right_ = NO_LIMIT;
    int limit_bottom_ = NO_LIMIT;
    bool enabled_ = true;
    // Order in which cameras were made current; the highest wins.
    uint64_t current_stamp_ = 0;
    // The view's corner as last computed (every on-screen notifier asks each frame), for the
    // canvas size and the camera's global transform version at the time.
    mutable Vec2 view_corner_;
    mutable Vec2 view_corner_size_;
    mutable uint32_t view_corner_version_ = 0;
    mutable bool view_known_ = false;
};

}  // namespace engine
