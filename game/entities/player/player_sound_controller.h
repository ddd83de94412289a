#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/node.h"

namespace engine {
class AudioStream;
class AudioStreamPlayer;
}  // namespace engine

namespace game {

// Turns a named hero sound into its clip, played through the sound service.
class PlayerSoundController : public engine::Node {
public:
    // Integer values are stored by projectile scenes: never reorder.
    enum class PlayerSounds {
        NONE = 0,
        TOLVIN_LANDING,
        TOLVIN_TAKE_DAMAGE,
        MEKK_JUMP,
        MEKK_LANDING,
        MEKK_TAKE_DAMAGE,
        MEKK_LASER,
        MEKK_BOMB,
        MEKK_BOMB_BLOW,
        MEKK_CHANGE_WEAPON,
        SWITCH_FORM,
        DEATH,
        WHEEL_DUST,
        ROPE_CLIMB,
        WATER_SPLASH,
        MEKK_LASER_DEAD,
        SWIMING,
        MEKK_NO_ENERGY,
        MEKK_DASH,
        MEKK_ROCKET,
        MEKK_ENERGY,
        MEKK_STEEL_WHEEL,
    };
    static constexpr int SOUND_COUNT = 22;
    static constexpr std::string_view CLIP_FOLDER = "assets/audio/player/";

    using Clip = std::shared_ptr<const engine::AudioStream>;

    PlayerSoundController();
    ~PlayerSoundController() override;

    // The clip field's name of a sound ("tolvin_landing", ...); empty for NONE and unknown values.
    static std::string_view clip_name(PlayerSounds sound);

    // One clip per sound, loaded from CLIP_FOLDER + clip name when the controller becomes
    // ready; a missing file leaves its slot empty (the sound library warns once).
    std::array<Clip, SOUND_COUNT> clips;

    // Plays the sound's clip; NONE, unknown values and empty clips play nothing.
    engine::AudioStreamPlayer* play_sound(PlayerSounds sound);
    // The same for a value stored as an integer.
    engine::AudioStreamPlayer* play_sound(int sound) { return play_sound(static_cast<PlayerSounds>(sound)); }

protected:
    void _ready() override;
};

}  // namespace game
