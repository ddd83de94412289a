/*
 * Loads one clip per hero sound when the node becomes ready and hands it to the audio manager on
 * request. The integer value of a sound is the index into both the name table and the clip array.
 */
#include "game/entities/player/player_sound_controller.h"

#include <string>

#include "engine/audio/audio_library.h"
#include "game/global/audio_manager.h"

namespace game {

namespace {

// The order must follow `PlayerSounds`: MEKK_LASER is 6, and so is the index of "mekk_laser".
constexpr std::array<std::string_view, PlayerSoundController::SOUND_COUNT> CLIP_NAMES = {
    "",
    "tolvin_landing",
    "tolvin_take_damage",
    "mekk_jump",
    "mekk_landing",
    "mekk_take_damage",
    "mekk_laser",
    "mekk_bomb",
    "mekk_bomb_blow",
    "mekk_change_weapon",
    "switch_form",
    "death",
    "wheel_dust",
    "rope_climb",
    "water_splash",
    "mekk_laser_dead",
    "swiming",
    "mekk_no_energy",
    "mekk_dash",
    "mekk_rocket",
    "mekk_energy",
    "mekk_steel_wheel",
};

}  // namespace

PlayerSoundController::PlayerSoundController() : engine::Node("SoundController") {}

PlayerSoundController::~PlayerSoundController() = default;

std::string_view PlayerSoundController::clip_name(PlayerSounds sound) {
    // A negative value turns into a huge unsigned one, so a single upper bound check covers both
    // ends.
    const auto index = static_cast<size_t>(sound);
    return index < CLIP_NAMES.size() ? CLIP_NAMES[index] : std::string_view{};
}

void PlayerSoundController::_ready() {
    // Slot 0 belongs to NONE and stays without a clip unless one is set from outside.
    for (size_t i = 1; i < clips.size(); ++i) {
        if (clips[i]) continue;  // set by the scene
        clips[i] = engine::AudioLibrary::get().load(std::string(CLIP_FOLDER) + std::string(CLIP_NAMES[i]));
    }
}

engine::AudioStreamPlayer* PlayerSoundController::play_sound(PlayerSounds sound) {
    const auto index = static_cast<size_t>(sound);
    if (sound == PlayerSounds::NONE || index >= clips.size() || !clips[index]) return nullptr;
    return AudioManager::get().play_audio(clips[index]);
}

}  // namespace game
