/*
 * Builds an answer row from a marker slot and a label, and sizes both from the label's font
 * whenever the text changes.
 */
#include "game/entities/dialog_system/choice_button.h"

#include "engine/render/assets.h"
#include "game/entities/gui/gui_style.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"

namespace game {

ChoiceButton::ChoiceButton() : engine::Control("ChoiceButton") {
    texture = engine::Assets::texture("sprites/ui/dialog/dialog_window#choice_marker");
    texture_rect = create_child<engine::TextureRect>("TextureRect");
    texture_rect->set_rect({{0, 4}, {MARKER_WIDTH, 8}});
    label = create_child<engine::Label>("Label");
    gui_style::style_label(*label, gui_style::SNOW);
    // The font has to be set before row_height() is called below, since the height is read from
    // it.
    label->set_font(gui_style::text_font());
    label->set_position({MARKER_WIDTH, 0});
    set_size({MARKER_WIDTH, row_height()});
}

float ChoiceButton::row_height() const {
    const int glyphs = label->font() ? label->font()->height() * label->font_scale() : 16;
    return static_cast<float>(glyphs + ROW_PADDING);
}

void ChoiceButton::set_text(const std::string& text) {
    label->set_text(text);
    const float width = static_cast<float>(label->measure_string(text)) + 1;
    const float height = row_height();
    label->set_size({width, height});
    // Centres the 8 px marker: without a font the row is 16 + 2 = 18 high, so the marker sits at
    // (18 - 8) / 2 = 5.
    texture_rect->set_position({0, (height - 8) / 2});
    set_size({MARKER_WIDTH + width, height});
}

// The slot's image is itself the selected state, which is_selected() reads back; no separate flag
// is kept.
void ChoiceButton::set_selected(bool selected) { texture_rect->set_texture(selected ? texture : engine::Texture()); }

bool ChoiceButton::is_selected() const { return texture_rect->texture().is_valid(); }

}  // namespace game
