/*
 * Turns text into elements, lays them out and draws them. Setters that affect the layout only mark
 * it dirty, and update_layout() rebuilds elements_ and layout_ at the next draw or query, so
 * several changes in a row cost one rebuild. Alignment, shadow, outline and the visible count are
 * read at draw time and need no rebuild.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/assets.h"
#include "engine/render/draw_context.h"

namespace engine {

Label::Label(std::string name) : Control(std::move(name)), font_(Assets::font()) {}

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void Label::set_autowrap_mode(AutowrapMode mode) {
    autowrap_ = mode;
    dirty_ = true;
}

void Label::set_line_spacing(int pixels) {
    line_spacing_ = pixels;
    dirty_ = true;
}

void Label::set_font_scale(int scale) {
    font_scale_ = std::clamp(scale, 1, 8);
    dirty_ = true;
}

void Label::set_font_size(int pixels) {
    const int height = font_ ? font_->height() : 16;
    // Integer division rounds down: with a height of 16, 40 pixels give scale 2, and 10 pixels
    // give 0, raised to 1.
    set_font_scale(std::max(1, pixels / height));
}

void Label::set_font_color(Color color) {
    if (color == font_color_) return;
    font_color_ = color;
    // Each element carries its own copy of the colour, so a new colour means building the elements
    // again.
    dirty_ = true;
}

void Label::set_font(std::shared_ptr<const BitmapFont> font) {
    font_ = std::move(font);
    dirty_ = true;
}

void Label::build_elements(std::vector<TextElement>& out) const {
    // One past the layout's limit is enough to know that the text is cut.
    for (size_t pos = 0; pos < text_.size() && out.size() <= TextLayout::MAX_ELEMENTS;) {
        const char32_t cp = utf8_next(text_, pos);
        // Skipping carriage returns makes "\r\n" count as one break and one character.
        if (cp == '\r') continue;
        TextElement e;
        e.kind = cp == '\n' ? TextElement::Kind::BREAK : TextElement::Kind::GLYPH;
        e.cp = cp;
        e.color = font_color_;
        out.push_back(e);
    }
}

const std::vector<TextElement>& Label::elements() const {
    update_layout();
    return elements_;
}

void Label::update_layout() const {
    if (!dirty_) return;
    dirty_ = false;
    elements_.clear();
    build_elements(elements_);
    const bool cut = elements_.size() > TextLayout::MAX_ELEMENTS;
    if (cut) elements_.resize(TextLayout::MAX_ELEMENTS);
    if (font_) layout_.build(elements_, *font_, font_scale_, static_cast<int>(size().x), autowrap_, line_spacing_);
    // Reached only on a rebuild, so a text that is too long warns once per change and not on every
    // frame.
    if (cut || (font_ && layout_.truncated())) {
        warning("Label '{}': only the first {} characters in {} lines of its text are shown", name(),
                TextLayout::MAX_ELEMENTS, TextLayout::MAX_LINES);
    }
}

int Label::get_total_character_count() const { return static_cast<int>(elements().size()); }

double Label::visible_ratio() const {
    const int total = get_total_character_count();
    // An empty text counts as fully shown, which also avoids dividing by zero.
    if (visible_characters_ < 0 || total == 0) return 1.0;
    return std::min(1.0, static_cast<double>(visible_characters_) / total);
}

void Label::set_visible_ratio(double ratio) {
    if (ratio >= 1.0) {
        // Storing -1 instead of the current total keeps a text that grows later fully shown.
        visible_characters_ = -1;
        return;
    }
    const int total = get_total_character_count();
    // Rounds down to whole characters: 0.5 of 7 shows 3, and visible_ratio() then reports 3/7.
    visible_characters_ = static_cast<int>(std::floor(std::max(0.0, ratio) * total));
}

int Label::get_line_count() const {
    update_layout();
    return static_cast<int>(layout_.lines().size());
}

int Label::get_content_height() const {
    update_layout();
    return layout_.content_height();
}

int Label::get_content_width() const {
    update_layout();
    return layout_.content_width();
}

// Asks the font directly, so the label's own text, wrapping and layout play no part.
int Label::measure_string(std::string_view utf8) const { return font_ ? font_->string_width(utf8, font_scale_) : 0; }

void Label::_draw(DrawContext& context) {
    update_layout();
    if (!font_) return;
    const TextDecoration decoration{shadow_color_, shadow_offset_, shadow_outline_size_, outline_color_, outline_size_};
    layout_.draw(context, elements_, *font_, font_scale_, Vec2(), size(), h_align_, v_align_, visible_characters_,
                 decoration);
}

}  // namespace engine
