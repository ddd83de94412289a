#pragma once

#include "engine/math/rect2.h"
#include "engine/math/vec2.h"
#include "engine/render/canvas_item.h"

namespace engine {

// How a control treats the mouse (read by whoever dispatches pointer events).
enum class MouseFilter { STOP, PASS, IGNORE };

// A rectangular user-interface item: a position relative to its parent canvas item and a size,
// both in canvas pixels. Controls are usually placed under a CanvasLayer (screen space).
class Control : public CanvasItem {
public:
    explicit Control(std::string name = "Control");

    Vec2 position() const { return position_; }
    void set_position(Vec2 position) { position_ = position; }
    // The size; never smaller than the custom minimum size.
    Vec2 size() const;
    void set_size(Vec2 size);
    Vec2 custom_minimum_size() const { return custom_minimum_size_; }
    void set_custom_minimum_size(Vec2 size) { custom_minimum_size_ = size; }
    // Places the control at `rect` (position and size).
    void set_rect(const Rect2& rect);
    Rect2 get_rect() const { return {position_, size()}; }
    Vec2 global_position() const { return global_transform().origin; }
    Rect2 get_global_rect() const { return {global_position(), size()}; }
    // Where the control is on the screen: its global rectangle moved by the offset of the
    // canvas layer it is drawn in. Pointer positions compare with this.
    Rect2 get_screen_rect() const;

    MouseFilter mouse_filter() const { return mouse_filter_; }
    void set_mouse_filter(MouseFilter filter) { mouse_filter_ = filter; }

    Transform2D global_transform() const override;

    Signal<> resized;

protected:
    // Called after the size changed.
    virtual void _resized() {}

private:
    Vec2 position_;
    Vec2 size_;
    Vec2 custom_minimum_size_;
    MouseFilter mouse_filter_ = MouseFilter::STOP;
};

}  // namespace engine
