#include "game/entities/dialog_system/choice_button.h"

#include "engine/render/assets.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"

namespace game {

ChoiceButton::ChoiceButton() : engine::Control("ChoiceButton") {
    texture = engine::Assets::texture("sprites/ui/dialog/dialog_window#choice_marker");
    texture_rect = create_child<engine::TextureRect>("TextureRect");
    texture_rect->set_rect({{0, 4}, {MARKER_WIDTH, 8}});
    label = create_child<engine::Label>("Label");
    label->set_position({MARKER_WIDTH, 0});
    set_size({MARKER_WIDTH, ROW_HEIGHT});
}

void ChoiceButton::set_text(const std::string& text) {
    label->set_text(text);
    const float width = static_cast<float>(label->measure_string(text));
    label->set_size({width, ROW_HEIGHT});
    set_size({MARKER_WIDTH + width, ROW_HEIGHT});
}

void ChoiceButton::set_selected(bool selected) { texture_rect->set_texture(selected ? texture : engine::Texture()); }

bool ChoiceButton::is_selected() const { return texture_rect->texture().is_valid(); }

}  // namespace game
