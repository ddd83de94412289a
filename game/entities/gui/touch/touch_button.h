#pragma once

#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/ui/control.h"

namespace engine {
class DrawContext;
}

namespace game {

// An on-screen button that holds one input action pressed while a finger rests on it: a pixel
// circle or rectangle with a fitted label. It reads no touches itself; the touch layer hit
// tests it and calls press() and release(), which send synthetic action events.
class TouchButton : public engine::Control {
public:
    enum class Shape { CIRCLE, PILL };

    static constexpr int MIN_FONT_SIZE = 7;
    static constexpr int LABEL_MARGIN = 4;
    // How far outside its shape a touch still hits the button.
    static constexpr float HIT_SLOP = 3.0f;

    explicit TouchButton(std::string name = "TouchButton");

    // The action held while pressed; empty sends nothing.
    std::string action;
    float fill_alpha = 0.22f;
    float fill_alpha_pressed = 0.45f;
    float ring_alpha = 0.7f;
    float ring_alpha_pressed = 0.95f;

    // Each of these refits the label; shape and radius also resize a circle.
    const std::string& label_key() const { return label_key_; }
    void set_label_key(std::string key);
    // Shown untranslated; wins over the label key.
    const std::string& glyph() const { return glyph_; }
    void set_glyph(std::string glyph);
    Shape shape() const { return shape_; }
    void set_shape(Shape shape);
    float radius() const { return radius_; }
    // Clamped to 4..64.
    void set_radius(float radius);
    engine::Color color() const { return color_; }
    void set_color(engine::Color color);
    int font_size() const { return font_size_; }
    void set_font_size(int size);

    void press();
    void release();
    bool is_pressed() const { return pressed_; }
    // Whether a screen point hits the button (never while it is hidden).
    bool contains_point(engine::Vec2 point) const;
    // A circle centred on `center` (parent coordinates), of `new_radius` when above 0.
    void set_circle(engine::Vec2 center, float new_radius = -1.0f);
    // A rectangle at `rect` (parent coordinates).
    void set_pill(const engine::Rect2& rect);
    // Fits the label: the largest size from font_size down to 7 whose text fits the button.
    void refresh_label();
    const std::string& label_text() const { return label_text_; }
    int label_font_size() const { return label_size_; }

    // Sends a synthetic press (strength 1) or release of `action` into the input of the tree
    // `sender` is in; nothing outside a tree.
    static void send_action(const engine::Node& sender, std::string_view action, bool pressed);

    // The touch widgets' circle of radius `r` around `center`: a fill inside a ring 1.5
    // pixels thick, drawn with the draw context's circles so the two never overlap.
    static void draw_pixel_circle(engine::DrawContext& canvas, engine::Vec2 center, int r,
                                  engine::Color fill, engine::Color ring);

protected:
    void _ready() override;
    void _draw(engine::DrawContext& context) override;

private:
    void fit_circle();

    std::string label_key_;
    std::string glyph_;
    Shape shape_ = Shape::CIRCLE;
    float radius_ = 16.0f;
    engine::Color color_ = engine::Color::WHITE;
    int font_size_ = 11;
    bool pressed_ = false;
    std::string label_text_;
    int label_size_ = 11;
};

}  // namespace game
