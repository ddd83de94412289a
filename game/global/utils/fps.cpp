#include "game/global/utils/fps.h"

#include <cmath>
#include <string>

#include "engine/core/scene_tree.h"

namespace game {

Fps::Fps(std::string name) : engine::Label(std::move(name)) { set_text("FPS: 0"); }

void Fps::_process(double) {
    // The figure changes about once a second; the text is laid out again only then.
    const int fps = static_cast<int>(std::lround(get_tree()->frames_per_second()));
    if (fps == shown_) return;
    shown_ = fps;
    set_text("FPS: " + std::to_string(fps));
}

}  // namespace game
