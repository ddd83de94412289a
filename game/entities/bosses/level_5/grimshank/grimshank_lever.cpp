/*
 * Builds the lever as a two-frame sprite and switches frames: _ready and reset go back to the up
 * frame, and activate reads lever_sound at each pull.
 */
#include "game/entities/bosses/level_5/grimshank/grimshank_lever.h"

#include "engine/render/assets.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_sound.h"

namespace game {

GrimshankLever::GrimshankLever() : engine::Sprite2D("GrimshankLever") {
    set_scene_file_path(SCENE_PATH);
    set_texture(engine::Assets::texture(TEXTURE));
    set_hframes(2);
}

void GrimshankLever::_ready() { set_frame(FRAME_UP); }

void GrimshankLever::activate() {
    set_frame(FRAME_PULLED);
    play_grimshank_sound(lever_sound);
}

void GrimshankLever::reset() { set_frame(FRAME_UP); }

}  // namespace game
