#pragma once

#include <string>

#include "engine/render/canvas_layer.h"

namespace engine {
class Control;
class Label;
class Timer;
}  // namespace engine

namespace game {

// A small panel at the bottom of the screen that tells the player about a problem with the save
// file (the notice of `Storage`, each line translated in the current language): shown when the
// notice is posted, or at once when one was posted before this node became ready, and hidden
// after `SHOW_SECONDS`. Above the interface and
// the fades, in the pause menu too.
class SaveNotice : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 150;
    static constexpr double SHOW_SECONDS = 8.0;

    SaveNotice();

    // The text shown now; empty while hidden.
    std::string shown_text() const;

protected:
    void _ready() override;

private:
    void show_notice(const std::string& text);
    // Sets the translated lines of `text` and sizes the panel to them.
    void lay_out(const std::string& text);
    void hide_notice();

    engine::Control* panel_ = nullptr;
    engine::Label* label_ = nullptr;
    engine::Timer* hide_timer_ = nullptr;
    // The notice shown, untranslated.
    std::string notice_;
};

}  // namespace game
