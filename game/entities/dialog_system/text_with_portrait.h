#pragma once

#include "engine/render/texture.h"
#include "engine/ui/control.h"

namespace engine {
class AnimatedSprite2D;
class RichTextLabel;
class Sprite2D;
}  // namespace engine

namespace game {

class ChoiceButton;

// The dialog window: a framed box at the bottom of the screen (or the top) with the speaker's
// portrait on the left, the page text beside it, the confirm-button icon in the corner and,
// above its right end, the answer rows of a question. The dialog system makes a fresh one for
// each dialog and discards it when the dialog ends.
class DialogSystemTextWithPortrait : public engine::Control {
public:
    static constexpr const char* SCENE_PATH = "entities/dialog_system/text_with_portrait";
    // Where the window sits: at the bottom, or (show_on_top) from y 3 to y 38.
    static constexpr float MARGIN_X = 4.0f;
    static constexpr float HEIGHT = 35.0f;
    static constexpr float TOP_OFFSET = 3.0f;
    static constexpr float BOTTOM_OFFSET = 38.0f;
    static constexpr const char* KEYBOARD_ICON = "sprites/ui/icons/keyboard/keyboard_space";
    static constexpr const char* GAMEPAD_ICON = "sprites/ui/icons/gamepad/xbox_button_color_a";
    static constexpr const char* PORTRAIT_SHEET = "sprites/ui/dialog/portraits";

    DialogSystemTextWithPortrait();

    // Decodes the pictures every window shows (the portrait sheet, the confirm icons) into the
    // asset cache. The dialog system calls it when a level is built, so that a level's first
    // dialog does not decode them inside its frame (the portrait sheet alone takes ~1.5 ms).
    static void preload_pictures();

    // Moves the window to the top of the screen.
    void place_on_top();
    // Adds an answer row with its translated label; the first row added is marked.
    ChoiceButton* add_choice(const std::string& text);
    // Marks the row at `index` (clears the others).
    void mark_choice(int index);
    // Widens the answer box to the left from its fixed right edge to fit its rows.
    void fit_choice_container();
    // The row under a screen point, or -1.
    int choice_at(engine::Vec2 screen_point) const;
    int choice_count() const;
    // Where the confirm icon goes, in window coordinates: a corner inside the frame that the
    // text box leaves free.
    engine::Rect2 icon_slot() const;

    engine::AnimatedSprite2D* portrait_sprite = nullptr;
    engine::RichTextLabel* text_label = nullptr;
    engine::Sprite2D* button_sprite = nullptr;
    engine::Control* choice_container = nullptr;
    // Fallback icons while no hint icon of the input service can be had.
    engine::Texture keyboard_icon;
    engine::Texture gamepad_icon;

protected:
    void _ready() override;

private:
    void apply_icon();
    void place_icon();
    engine::Control* choice_rows_ = nullptr;
};

}  // namespace game
