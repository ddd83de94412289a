#pragma once

#include "engine/core/task.h"
#include "engine/math/easing.h"
#include "game/global/screen_fade.h"

namespace engine {
class ColorRect;
class Node;
}  // namespace engine

namespace game {

// How a level covers itself in black when it enters the tree and fades in once the hero is
// placed. No state: levels, boss arenas and finale scenes pass their own rectangle.
class LevelFade {
public:
    // The screen layer a level's cover belongs on: the screen fade's, above the interface layer,
    // so the HUD put in place before the fade-in stays covered with the level.
    static constexpr int COVER_LAYER = ScreenFade::LAYER;

    // Makes the rectangle opaque and its screen layer visible; nothing for a missing one.
    static void show_black(engine::ColorRect* fade_rect);
    // Fades the rectangle out over `duration`, then hides its layer and lets sounds play
    // again. A fade that never finishes ends `duration` + 0.5 s after it began (frame time,
    // paused frames included); it stops waiting as soon as `owner` is freed or leaves the tree.
    static engine::Task fade_in_from_black(engine::Node* owner, engine::ColorRect* fade_rect, double duration,
                                           engine::TransitionType transition = engine::TransitionType::SINE,
                                           engine::EaseType ease = engine::EaseType::IN_OUT);
};

}  // namespace game
