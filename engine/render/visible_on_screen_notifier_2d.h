#pragma once

#include "engine/core/signal.h"
#include "engine/math/rect2.h"
#include "engine/render/node2d.h"

namespace engine {

// Reports when its rectangle (local space) comes into and goes out of the world view: the
// current camera's view of the 256x224 canvas, or the canvas itself when there is no camera.
// The check runs once per frame while the node processes, so a parked or disabled object costs
// nothing. Leaving the tree forgets the state without a signal: the next entry reports afresh.
class VisibleOnScreenNotifier2D : public Node2D {
public:
    explicit VisibleOnScreenNotifier2D(std::string name = "VisibleOnScreenNotifier2D");

    Rect2 rect() const { return rect_; }
    void set_rect(const Rect2& rect) {
        rect_ = rect;
        tested_ = false;
    }

    // Whether the rectangle overlapped the view at the last check.
    bool is_on_screen() const { return on_screen_; }
    // Checks now and emits a signal when the state changed (the frame callback does this).
    void update_on_screen();
    // Forgets the last check without a signal, as leaving the tree does: the next check
    // reports afresh (an object parked and used again elsewhere).
    void forget_on_screen() { on_screen_ = false; }

    Signal<> screen_entered;
    Signal<> screen_exited;

protected:
    void _process(double delta_sec) override;
    void _exit_tree() override;
    void _transform_changed() override;

private:
    // Whether the rectangle under `xform` overlaps `view`; answered from the last test while
    // only small moves happened since.
    bool overlaps_view(const Transform2D& xform, const Rect2& view);

    Rect2 rect_{-10, -10, 20, 20};
    // At its parent's origin, neither turned nor scaled: it then tests with its parent's
    // transform (see update_on_screen).
    bool at_parent_origin_ = true;
    bool on_screen_ = false;
    // The last full test: its transform, view and answer (whatever was signalled since), and
    // how far the origin and view may move together before the answer could turn.
    bool tested_ = false;
    bool tested_result_ = false;
    real_t tested_margin_ = 0;
    Transform2D tested_xform_;
    Rect2 tested_view_;
};

}  // namespace engine
