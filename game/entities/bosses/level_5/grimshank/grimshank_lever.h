#pragma once

#include <string>

#include "engine/render/sprite_2d.h"

namespace game {

// The lever on the arena's wall that Grimshank pulls to send the spike girder down: two frames,
// up (0) and pulled (1).
class GrimshankLever : public engine::Sprite2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/grimshank/grimshank_lever";
    static constexpr const char* TEXTURE = "sprites/bosses/spike_girder#lever";
    static constexpr int FRAME_UP = 0;
    static constexpr int FRAME_PULLED = 1;

    GrimshankLever();

    std::string lever_sound = "audio/sfx/lever_pull";

    // Pulled, with its sound.
    void activate();
    // Up again, silently.
    void reset();

protected:
    void _ready() override;
};

}  // namespace game
