/*
 * Edits one line of text held twice: points_ for caret arithmetic in whole code points, and text_
 * as the UTF-8 that is shown and emitted. Focus turns input processing on; _input() passes events
 * to edit(), and text changes go through set_code_points(), which filters, cuts, updates the label
 * and emits text_changed. A child label draws the text, while the field draws its box and caret.
 */
#include "engine/ui/line_edit.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/draw_context.h"
#include "engine/ui/label.h"

namespace engine {

namespace {
constexpr real_t PADDING_X = 3;

// Covers the ASCII controls, delete and the 0x80 to 0x9f block, so tabs and line breaks are
// dropped too.
bool is_control(char32_t point) { return point < 0x20 || (point >= 0x7f && point < 0xa0); }

std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> points;
    size_t pos = 0;
    while (pos < text.size()) points.push_back(utf8_next(text, pos));
    return points;
}
}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    label_ = create_child<Label>("Text");
    label_->set_mouse_filter(MouseFilter::IGNORE);
    label_->set_vertical_alignment(VerticalAlignment::CENTER);
    set_process_input(false);
}

// Insets the label on both sides: a field 100 wide gives it 94, and a very narrow one gives 0
// rather than a negative width.
void LineEdit::_resized() { label_->set_rect({{PADDING_X, 0}, {std::max<real_t>(size().x - 2 * PADDING_X, 0), size().y}}); }

void LineEdit::set_text(std::string_view text) {
    set_code_points(code_points(text));
    caret_ = int(points_.size());
}

void LineEdit::set_code_points(std::vector<char32_t> points) {
    points.erase(std::remove_if(points.begin(), points.end(), is_control), points.end());
    if (max_length > 0 && int(points.size()) > max_length) points.resize(size_t(max_length));
    points_ = std::move(points);
    std::string text;
    for (char32_t point : points_) utf8_append(text, point);
    // The caret must stay within 0..points_.size(), because insert() and _draw() use it as an
    // index. Clamping comes before the signal, so handlers find it valid.
    caret_ = std::min(caret_, int(points_.size()));
    // Setting the same text again leaves the label alone and emits nothing.
    if (text == text_) return;
    text_ = std::move(text);
    refresh_label();
    text_changed.emit(text_);
}

void LineEdit::refresh_label() { label_->set_text(text_); }

void LineEdit::set_caret_column(int column) { caret_ = std::clamp(column, 0, int(points_.size())); }

void LineEdit::grab_focus() {
    focused_ = true;
    set_process_input(true);
}

void LineEdit::release_focus() {
    focused_ = false;
    set_process_input(false);
}

void LineEdit::insert(std::string_view typed) {
    std::vector<char32_t> added = code_points(typed);
    // Filtered here as well as in set_code_points(), so that the room and the caret count only
    // what is really inserted: "a", tab, "b" moves the caret by 2.
    added.erase(std::remove_if(added.begin(), added.end(), is_control), added.end());
    if (max_length > 0) {
        // Trims the new characters, not the existing text: with max_length 5 and 4 points present,
        // typing "xyz" inserts only "x". Leaving the cut to set_code_points() would drop the end
        // of the line instead.
        const int room = std::max(max_length - int(points_.size()), 0);
        if (int(added.size()) > room) added.resize(size_t(room));
    }
    if (added.empty()) return;
    std::vector<char32_t> points = points_;
    points.insert(points.begin() + caret_, added.begin(), added.end());
    const int caret = caret_ + int(added.size());
    set_code_points(std::move(points));
    caret_ = caret;
}

bool LineEdit::edit(const InputEvent& event) {
    if (event.type == InputEventType::TEXT) {
        insert(event.text);
        return true;
    }
    if (event.type != InputEventType::KEY) return false;
    const Key key = event.key != Key::UNKNOWN ? event.key : event.physical_key;
    const bool is_field_key = key == Key::BACKSPACE || key == Key::DELETE || key == Key::LEFT || key == Key::RIGHT ||
                              key == Key::HOME || key == Key::END || key == Key::ENTER || key == Key::KP_ENTER;
    if (!is_field_key) return false;
    // Releases of the field's keys are consumed too, so the rest of the game doesn't see a release
    // without its press.
    if (!event.pressed) return true;
    std::vector<char32_t> points = points_;
    switch (key) {
        case Key::BACKSPACE:
            if (caret_ > 0) {
                points.erase(points.begin() + caret_ - 1);
                const int caret = caret_ - 1;
                set_code_points(std::move(points));
                caret_ = caret;
            }
            break;
        case Key::DELETE:
            if (caret_ < int(points.size())) {
                points.erase(points.begin() + caret_);
                set_code_points(std::move(points));
            }
            break;
        case Key::LEFT: set_caret_column(caret_ - 1); break;
        case Key::RIGHT: set_caret_column(caret_ + 1); break;
        case Key::HOME: caret_ = 0; break;
        case Key::END: caret_ = int(points_.size()); break;
        default:
            // Only the two Enter keys get this far. Ignoring echoes makes a held key submit once.
            if (!event.echo) text_submitted.emit(text_);
            break;
    }
    return true;
}

void LineEdit::_input(const InputEvent& event) {
    // A hidden field keeps its focus but lets events pass.
    if (!focused_ || !is_visible_in_tree()) return;
    // The tree is checked after edit(), whose signal handlers may have removed the field from it.
    if (edit(event) && is_inside_tree()) get_tree()->set_input_as_handled();
}

void LineEdit::_draw(DrawContext& context) {
    const Rect2 box{Vec2(), size()};
    context.draw_rect(box, box_color);
    context.draw_rect(box, border_color, false);
    if (!focused_) return;
    std::string before;
    // Measuring the text before the caret turns its column into pixels.
    for (int i = 0; i < caret_; ++i) utf8_append(before, points_[size_t(i)]);
    const real_t x = PADDING_X + real_t(label_->measure_string(before));
    // Stays inside the right edge when the text is wider than the field: at width 100 the caret's
    // x is at most 98.
    context.draw_rect({{std::min(x, size().x - 2), 2}, {1, std::max<real_t>(size().y - 4, 1)}}, label_->font_color());
}

}  // namespace engine
