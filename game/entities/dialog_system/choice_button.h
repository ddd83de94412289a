#pragma once

#include "engine/render/texture.h"
#include "engine/ui/control.h"

namespace engine {
class Label;
class TextureRect;
}  // namespace engine

namespace game {

// One answer row of the dialog window: an image slot in front of a one-line label, and the
// selection marker image. The selected row shows the marker in its slot; the others show
// nothing there.
class ChoiceButton : public engine::Control {
public:
    static constexpr const char* SCENE_PATH = "entities/dialog_system/choice_button";
    // Pixels of a row beyond its text's line.
    static constexpr int ROW_PADDING = 2;
    static constexpr float MARKER_WIDTH = 10.0f;

    ChoiceButton();

    // Sets the answer's text and sizes the row to fit it.
    void set_text(const std::string& text);
    void set_selected(bool selected);
    bool is_selected() const;
    // The height of one row in the label's font.
    float row_height() const;

    engine::TextureRect* texture_rect = nullptr;
    engine::Label* label = nullptr;
    // The selection marker.
    engine::Texture texture;
};

}  // namespace game
