#include "game/entities/gui/disclaimer/disclaimer_screen.h"

#include "engine/core/scene_tree.h"

namespace game {

DisclaimerScreen::DisclaimerScreen() : engine::CanvasLayer("DisclaimerScreen") {
    set_process_mode(engine::ProcessMode::ALWAYS);
}

void DisclaimerScreen::_ready() { run_task(hold()); }

engine::Task DisclaimerScreen::hold() {
    co_await engine::wait_seconds(hold_seconds, true);
    finished.emit();
    queue_free();
}

}  // namespace game
