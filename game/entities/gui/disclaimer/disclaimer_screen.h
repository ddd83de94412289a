#pragma once

#include <array>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/canvas_layer.h"

namespace engine {
class Control;
class Label;
}  // namespace engine

namespace game {

// The start-up notice: the three disclaimer texts one after the other, shown for
// `hold_seconds` (counted also while paused); then `finished` and the screen frees itself.
// It cannot be skipped. It starts when ready, or with `starts_when_ready` off, when start() is
// called: until then it shows its background only.
class DisclaimerScreen : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/disclaimer/disclaimer_screen";
    // Translation keys of the texts, in the order they are shown.
    static constexpr std::array<const char*, 3> TEXT_KEYS = {"DISCLAIMER_1", "DISCLAIMER_2", "DISCLAIMER_3"};
    // The texts fade in at the start and out at the end of the hold.
    static constexpr double FADE_SECONDS = 0.4;

    DisclaimerScreen();

    // The translated texts joined by blank lines.
    static std::string compose_text();

    double hold_seconds = 5.0;
    bool starts_when_ready = true;
    // Sets the texts in the current language and starts the fade-in and the hold (once).
    void start();
    engine::Signal<> finished;

    engine::Label* text_label = nullptr;

protected:
    void _ready() override;

private:
    engine::Task hold();

    engine::Control* content_ = nullptr;
    bool started_ = false;
};

}  // namespace game
