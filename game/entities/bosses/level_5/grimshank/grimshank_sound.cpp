/*
 * Loads a clip by path and hands it to Enemy::play_clip; an empty path loads nothing.
 */
#include "game/entities/bosses/level_5/grimshank/grimshank_sound.h"

#include "engine/audio/audio_library.h"
#include "game/entities/enemy/enemy.h"

namespace game {

void play_grimshank_sound(const std::string& path) {
    if (!path.empty()) Enemy::play_clip(engine::AudioLibrary::get().load(path));
}

}  // namespace game
