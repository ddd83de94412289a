#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/node2d.h"

namespace engine {
class BitmapFont;
class Control;
class Label;
}  // namespace engine

namespace game {

// A short translated remark in a frame above the hero. Callers show and hide the node; setting
// the phrase lays the text out and sizes the frame around it.
class SpeechBubble : public engine::Node2D {
public:
    static constexpr int PAD_LEFT = 7;
    static constexpr int PAD_TOP = 8;
    static constexpr int PAD_RIGHT = 6;
    static constexpr int PAD_BOTTOM = 10;
    static constexpr int MAX_TEXT_WIDTH = 110;
    // The frame's bottom-left corner lies this far left of the bubble's origin.
    static constexpr int FRAME_LEFT_SHIFT = 14;

    SpeechBubble();
    ~SpeechBubble() override;

    // The stretching frame and the text inside it (either may be unlinked).
    engine::Control* nine_patch = nullptr;
    engine::Label* label = nullptr;

    const std::string& phrase() const { return phrase_; }
    // A translation key; its text in the current language is shown. Nothing happens while the
    // frame or label is missing or the phrase is empty.
    void set_phrase(std::string phrase);

    // `text` broken at spaces into lines at most `max_width` pixels wide; a word wider than that
    // is broken between characters.
    static std::vector<std::string> wrap_text(std::string_view text, const engine::BitmapFont& font, int scale,
                                              int max_width);

private:
    std::string phrase_;
};

}  // namespace game
