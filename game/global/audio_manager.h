#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/weak_ref.h"
#include "game/global/base_manager.h"

namespace engine {
class AudioStreamPlayer;
}

namespace game {

// Every sound of the game goes through here: effects on a ring of its own players, interface
// sounds on the Game root's one-shot player, one loop sound, music with an optional intro
// part, fades, and stacked requests that quieten the "Music" bus.
class AudioManager : public BaseManager {
public:
    using Clip = std::shared_ptr<const engine::AudioStream>;

    AudioManager();
    ~AudioManager() override;
    // The one sound service of the run; null before it is made and after it is gone.
    static AudioManager* instance();

    // The Game root's players, handed over when the root becomes ready.
    void set_audio_player(engine::AudioStreamPlayer* player);
    void set_audio_loop_player(engine::AudioStreamPlayer* player);
    // Also starts music that was asked for before there was a music player.
    void set_music_player(engine::AudioStreamPlayer* player);

    bool no_sound = false;

    engine::AudioStreamPlayer* play_audio(const Clip& clip);
    void play_loop_audio(const Clip& clip);
    void stop_loop_audio();
    void play_music(const Clip& music_clip);
    void play_music_with_intro(const Clip& intro_clip, const Clip& loop_clip);
    void stop_music();
    void fade_music(double seconds);
    std::string quiet_music(double level = 0.4);
    void return_music_volume(const std::string& token);
    double get_music_base_volume_db() const;
    void set_music_base_volume(double linear);
    double get_music_volume() const;
    void reset_quiet_music();
    void reset() override;
};

}  // namespace game
