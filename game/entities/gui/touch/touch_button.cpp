/*
 * Draws a round or rectangular touch control and turns press() and release() into a held input
 * action. Most setters store a value, resize the circle where shape or radius matters, and end in
 * refresh_label(), which caches the text and its size for _draw(). That cache also follows
 * language changes once _ready() has run. The static send_action() and draw_pixel_circle() need no
 * button, so the joystick uses them too.
 */
#include "game/entities/gui/touch/touch_button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/io/translation_server.h"
#include "engine/render/assets.h"
#include "engine/render/draw_context.h"
#include "game/global/event_bus.h"

namespace game {

namespace {

// Glyphs are drawn at whole multiples of the font's own height.
int font_scale_for(const engine::BitmapFont& font, int size) { return std::max(1, size / font.height()); }

}  // namespace

TouchButton::TouchButton(std::string name) : engine::Control(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::IGNORE);
    fit_circle();
}

void TouchButton::_ready() {
    refresh_label();
    EventBus& bus = EventBus::get();
    bus.on_language_changed.connect(this, [this](Global::Language) { refresh_label(); });
}

void TouchButton::set_label_key(std::string key) {
    label_key_ = std::move(key);
    refresh_label();
}

void TouchButton::set_glyph(std::string glyph) {
    glyph_ = std::move(glyph);
    refresh_label();
}

void TouchButton::set_shape(Shape shape) {
    shape_ = shape;
    fit_circle();
    refresh_label();
}

// On a pill the new radius is only stored: fit_circle() returns early and the rectangle keeps its
// size.
void TouchButton::set_radius(float radius) {
    radius_ = std::clamp(radius, 4.0f, 64.0f);
    fit_circle();
    refresh_label();
}

void TouchButton::set_color(engine::Color color) {
    color_ = color;
    refresh_label();
}

void TouchButton::set_font_size(int size) {
    font_size_ = size;
    refresh_label();
}

void TouchButton::fit_circle() {
    if (shape_ != Shape::CIRCLE) return;
    // Keeps the centre where it was.
    const engine::Vec2 center = position() + size() / 2.0f;
    // The centre has to be read before set_size() changes the box. A 20 by 20 box at (10, 10) with
    // radius 16 has its centre at (20, 20), becomes 32 by 32 and moves to (4, 4).
    const float side = 2.0f * radius_;
    set_size({side, side});
    set_position(center - engine::Vec2{radius_, radius_});
}

void TouchButton::send_action(const engine::Node& sender, std::string_view action, bool pressed) {
    if (!sender.is_inside_tree()) return;
    engine::Input* input = &sender.get_tree()->input();
    if (pressed) {
        input->action_press(action, 1.0f);
    } else {
        input->action_release(action);
    }
}

void TouchButton::press() {
    if (pressed_) return;
    // The state flips even with no action or outside a tree, so the button still draws as pressed.
    // The guard above keeps a repeated press from sending the action twice.
    pressed_ = true;
    if (!action.empty()) send_action(*this, action, true);
}

void TouchButton::release() {
    if (!pressed_) return;
    pressed_ = false;
    // `action` is read again here, so it has to stay the same from press() to release() for the
    // held action to be let go.
    if (!action.empty()) send_action(*this, action, false);
}

bool TouchButton::contains_point(engine::Vec2 point) const {
    if (!is_visible_in_tree()) return false;
    const engine::Rect2 rect = get_global_rect();
    if (shape_ == Shape::CIRCLE) {
        const engine::Vec2 center = rect.position + rect.size / 2.0f;
        // Comparing squares spares a square root; at radius 16 a touch hits up to 19 pixels away,
        // tested as 361.
        return center.distance_squared_to(point) <= (radius_ + HIT_SLOP) * (radius_ + HIT_SLOP);
    }
    const engine::Rect2 grown = rect.grow(HIT_SLOP);
    return point.x >= grown.position.x && point.y >= grown.position.y && point.x <= grown.position.x + grown.size.x &&
           point.y <= grown.position.y + grown.size.y;
}

void TouchButton::set_circle(engine::Vec2 center, float new_radius) {
    shape_ = Shape::CIRCLE;
    // Zero or a negative radius keeps the current one. fit_circle() is not used below because it
    // would keep the old centre.
    if (new_radius > 0.0f) radius_ = std::clamp(new_radius, 4.0f, 64.0f);
    const float side = 2.0f * radius_;
    set_size({side, side});
    set_position(center - engine::Vec2{radius_, radius_});
    refresh_label();
}

void TouchButton::set_pill(const engine::Rect2& rect) {
    shape_ = Shape::PILL;
    set_rect(rect);
    refresh_label();
}

void TouchButton::refresh_label() {
    if (!glyph_.empty()) {
        label_text_ = glyph_;
    } else {
        label_text_ = label_key_.empty() ? std::string() : engine::tr(label_key_);
    }
    // Starts again from the wanted size, so a label shrunk for a long text can grow back for a
    // short one. Without a font this size stands unmeasured.
    label_size_ = font_size_;
    const auto font = engine::Assets::font();
    if (!font) return;
    const float limit = (shape_ == Shape::CIRCLE ? 2.0f * radius_ : size().x) - 2.0f * LABEL_MARGIN;
    // Sizes with the same whole scale measure alike: with a font 5 pixels high, 11 and 10 both
    // give scale 2, and 9 gives 1. At MIN_FONT_SIZE the loop ends even if the text is still too
    // wide.
    while (label_size_ > MIN_FONT_SIZE &&
           static_cast<float>(font->string_width(label_text_, font_scale_for(*font, label_size_))) > limit) {
        --label_size_;
    }
}

void TouchButton::draw_pixel_circle(engine::DrawContext& canvas, engine::Vec2 center, int r, engine::Color fill,
                                    engine::Color ring) {
    constexpr float RING_WIDTH = 1.5f;
    const auto radius = static_cast<float>(r);
    canvas.draw_circle(center, radius - RING_WIDTH, fill);
    canvas.draw_circle(center, radius, ring, false, RING_WIDTH);
}

void TouchButton::_draw(engine::DrawContext& context) {
    const engine::Color fill{color_.r, color_.g, color_.b, color_.a * (pressed_ ? fill_alpha_pressed : fill_alpha)};
    const engine::Color ring{color_.r, color_.g, color_.b, color_.a * (pressed_ ? ring_alpha_pressed : ring_alpha)};
    const engine::Vec2 box = size();
    if (shape_ == Shape::CIRCLE) {
        draw_pixel_circle(context, box / 2.0f, static_cast<int>(radius_), fill, ring);
    } else {
        context.draw_rect({{1, 1}, box - engine::Vec2{2, 2}}, fill);
        // The top and bottom rows own the corners and the side columns start one pixel in, since
        // translucent strips that overlapped would show denser corners.
        context.draw_rect({0, 0, box.x, 1}, ring);
        context.draw_rect({0, box.y - 1, box.x, 1}, ring);
        context.draw_rect({0, 1, 1, box.y - 2}, ring);
        context.draw_rect({box.x - 1, 1, 1, box.y - 2}, ring);
    }
    if (label_text_.empty()) return;
    const auto font = engine::Assets::font();
    if (!font) return;
    const int scale = font_scale_for(*font, label_size_);
    const engine::Vec2 text{static_cast<float>(font->string_width(label_text_, scale)),
                            static_cast<float>(font->height() * scale)};
    const engine::Vec2 at{std::floor((box.x - text.x) / 2.0f), std::floor((box.y - text.y) / 2.0f)};
    // A black outline two pixels wide (the square without its corners), then the text.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // Leaves 20 of the 25 offsets.
            if ((dx == 0 && dy == 0) || (std::abs(dx) == 2 && std::abs(dy) == 2)) continue;
            context.draw_string(*font, at + engine::Vec2{float(dx), float(dy)}, label_text_, engine::Color::BLACK, scale);
        }
    }
    context.draw_string(*font, at, label_text_, color_.lerp(engine::Color::WHITE, 0.6f), scale);
}

}  // namespace game
