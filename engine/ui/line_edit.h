#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace engine {

class InputEvent;
class Label;

// A one-line text field: a dark box with a thin light border, its text and, while it has the
// keyboard focus, a caret. Focused, it takes the typed characters (text-input events from the
// platform, so the keyboard layout and input method decide what is typed), Backspace and
// Delete, Left, Right, Home and End, and Enter or keypad Enter, which emits `text_submitted`.
// Those events are handled and go no further; every other event (Escape among them) passes on
// to the rest of the game. Control characters are never inserted.
class LineEdit : public Control {
public:
    explicit LineEdit(std::string name = "LineEdit");

    const std::string& text() const { return text_; }
    // Replaces the text (cut to `max_length` code points) and puts the caret after it.
    void set_text(std::string_view text);
    // At most this many code points can be typed; 0 means no limit.
    int max_length = 0;
    // The caret's place, in code points from the start.
    int caret_column() const { return caret_; }
    void set_caret_column(int column);

    bool has_focus() const { return focused_; }
    void grab_focus();
    void release_focus();

    Color box_color = Color(0.10f, 0.11f, 0.17f, 1.0f);
    Color border_color = Color(0.58f, 0.69f, 0.76f, 1.0f);
    // The label that draws the text (font, size and colour are set on it).
    Label* label() const { return label_; }

    Signal<std::string> text_changed;
    Signal<std::string> text_submitted;

protected:
    void _input(const InputEvent& event) override;
    void _draw(DrawContext& context) override;
    void _resized() override;

private:
    // Text and caret edits; true when the event was one of the field's.
    bool edit(const InputEvent& event);
    void insert(std::string_view typed);
    void set_code_points(std::vector<char32_t> points);
    void refresh_label();

    std::string text_;
    std::vector<char32_t> points_;
    int caret_ = 0;
    bool focused_ = false;
    Label* label_ = nullptr;
};

}  // namespace engine
