#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap_font.h"
#include "engine/ui/control.h"
#include "engine/ui/text_layout.h"

namespace engine {

// Plain text in the bitmap font inside the control's rectangle: horizontal and vertical
// alignment, wrapping at the control's width, extra spacing between lines, an optional drop
// shadow, and a visible-character count for typewriter reveals ("\n" breaks a line and counts
// as a character). The text keeps its layout while characters are revealed.
//
// Font size: glyphs are 16 pixels high at scale 1 and sizes are whole multiples of that;
// set_font_size(pixels) picks the largest multiple that is not taller (at least 1).
class Label : public Control {
public:
    explicit Label(std::string name = "Label");

    const std::string& text() const { return text_; }
    void set_text(std::string text);

    HorizontalAlignment horizontal_alignment() const { return h_align_; }
    void set_horizontal_alignment(HorizontalAlignment align) { h_align_ = align; }
    VerticalAlignment vertical_alignment() const { return v_align_; }
    void set_vertical_alignment(VerticalAlignment align) { v_align_ = align; }
    AutowrapMode autowrap_mode() const { return autowrap_; }
    void set_autowrap_mode(AutowrapMode mode);
    // Extra pixels between lines (may be negative).
    int line_spacing() const { return line_spacing_; }
    void set_line_spacing(int pixels);

    int font_scale() const { return font_scale_; }
    // Clamped to 1..8.
    void set_font_scale(int scale);
    void set_font_size(int pixels);
    // The font (by default the Unifont build from Assets).
    const std::shared_ptr<const BitmapFont>& font() const { return font_; }
    void set_font(std::shared_ptr<const BitmapFont> font);

    Color font_color() const { return font_color_; }
    void set_font_color(Color color);
    // A fully transparent shadow colour (the default) draws no shadow.
    Color shadow_color() const { return shadow_color_; }
    void set_shadow_color(Color color) { shadow_color_ = color; }
    Vec2 shadow_offset() const { return shadow_offset_; }
    void set_shadow_offset(Vec2 offset) { shadow_offset_ = offset; }
    // Pixels the shadow grows by around each glyph (0: the glyph's own shape).
    int shadow_outline_size() const { return shadow_outline_size_; }
    void set_shadow_outline_size(int pixels) { shadow_outline_size_ = std::clamp(pixels, 0, 8); }
    // An outline `outline_size` pixels wide (0..8) around each glyph, under the glyphs; off
    // at size 0 or with a fully transparent colour.
    int outline_size() const { return outline_size_; }
    void set_outline_size(int pixels) { outline_size_ = std::clamp(pixels, 0, 8); }
    Color outline_color() const { return outline_color_; }
    void set_outline_color(Color color) { outline_color_ = color; }

    // -1 shows every character.
    int visible_characters() const { return visible_characters_; }
    void set_visible_characters(int count) { visible_characters_ = count < 0 ? -1 : count; }
    // The share of characters shown, 0..1.
    double visible_ratio() const;
    void set_visible_ratio(double ratio);
    int get_total_character_count() const;

    int get_line_count() const;
    // Height of the laid-out text in pixels.
    int get_content_height() const;
    // Width of the widest line in pixels.
    int get_content_width() const;
    // Width in pixels of a one-line string in this label's font and size.
    int measure_string(std::string_view utf8) const;

protected:
    void _draw(DrawContext& context) override;
    void _resized() override { dirty_ = true; }
    // The elements the text is made of; RichTextLabel replaces this with its markup.
    virtual void build_elements(std::vector<TextElement>& out) const;
    void mark_dirty() { dirty_ = true; }
    const std::vector<TextElement>& elements() const;

private:
    void update_layout() const;

    std::string text_;
    HorizontalAlignment h_align_ = HorizontalAlignment::LEFT;
    VerticalAlignment v_align_ = VerticalAlignment::TOP;
    AutowrapMode autowrap_ = AutowrapMode::OFF;
    int line_spacing_ = 0;
    int font_scale_ = 1;
    std::shared_ptr<const BitmapFont> font_;
    Color font_color_ = Color::WHITE;
    Color shadow_color_ = Color(0, 0, 0, 0);
    Vec2 shadow_offset_{1, 1};
    int shadow_outline_size_ = 0;
    int outline_size_ = 0;
    Color outline_color_ = Color::BLACK;
    int visible_characters_ = -1;

    mutable bool dirty_ = true;
    mutable std::vector<TextElement> elements_;
    mutable TextLayout layout_;
};

}  // namespace engine
