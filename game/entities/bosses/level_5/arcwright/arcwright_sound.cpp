/*
 * Loads a clip by its path and hands it to the audio manager; without a manager nothing is loaded.
 */
#include "game/entities/bosses/level_5/arcwright/arcwright_sound.h"

#include "engine/audio/audio_library.h"
#include "game/global/audio_manager.h"

namespace game {

void play_arcwright_sound(const std::string& path) {
    if (path.empty()) return;
    if (auto* audio = AudioManager::instance()) audio->play_audio(engine::AudioLibrary::get().load(path));
}

}  // namespace game
