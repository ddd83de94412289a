#pragma once

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/canvas_layer.h"

namespace game {

// The start-up notice: the three disclaimer texts one after the other, shown for
// `hold_seconds` (counted also while paused); then `finished` and the screen frees itself.
// It cannot be skipped.
class DisclaimerScreen : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/disclaimer/disclaimer_screen";

    DisclaimerScreen();

    double hold_seconds = 5.0;
    engine::Signal<> finished;

protected:
    void _ready() override;

private:
    engine::Task hold();
};

}  // namespace game
