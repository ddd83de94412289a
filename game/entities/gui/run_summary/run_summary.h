#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/render/canvas_layer.h"

namespace engine {
class InputEvent;
class Label;
}  // namespace engine

namespace game {

// The end-of-run screen shown after the credits. This stand-in shows its title, the coins the
// hero carries and a confirm prompt on its own layer, keeps working while the game is paused,
// and on confirm emits `closed` once and frees itself.
class RunSummary : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 100;
    static constexpr const char* TEXT_KEYS[] = {"RUN_SUMMARY_TITLE", "RUN_SUMMARY_COINS", "RUN_SUMMARY_CONTINUE"};

    RunSummary();

    // A run time in whole seconds as "h:mm:ss", hours unpadded: 3725 reads 1:02:05, 59 reads
    // 0:00:59; negative times read as 0.
    static std::string format_time(int seconds);

    engine::Signal<> closed;

protected:
    void _ready() override;
    void _input(const engine::InputEvent& event) override;

private:
    engine::Label* title_label_ = nullptr;
    engine::Label* coins_label_ = nullptr;
    engine::Label* hint_label_ = nullptr;
    bool closed_ = false;
};

}  // namespace game
