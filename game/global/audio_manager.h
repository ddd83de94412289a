#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/math/random_number_generator.h"
#include "game/global/base_manager.h"
#include "game/global/service.h"

namespace engine {
class AudioStreamPlayer;
class Tween;
}  // namespace engine

namespace game {

// Every sound of the game goes through here: effects on a ring of its own players, interface
// sounds on the Game root's one-shot player, one loop sound, music with an optional intro
// part, fades, and stacked requests that quieten the "Music" bus.
class AudioManager : public BaseManager, public Service<AudioManager> {
public:
    using Clip = std::shared_ptr<const engine::AudioStream>;
    using ClipTable = std::map<std::string, Clip>;

    // The same clip started again within this many milliseconds is dropped.
    static constexpr uint64_t SOUND_DEDUP_WINDOW_MS = 50;
    // Music level while a notable sound plays (play_audio_with_quiet_music), and how long the
    // music stays down after that sound has ended.
    static constexpr double NOTABLE_SOUND_MUSIC_LEVEL = 0.1;
    static constexpr double NOTABLE_SOUND_TAIL_SEC = 0.3;
    // A fade ends at this music player volume.
    static constexpr float FADE_SILENT_DB = -80.0f;

    AudioManager();
    ~AudioManager() override;

    // The Game root's players, handed over when the root becomes ready.
    void set_audio_player(engine::AudioStreamPlayer* player);
    void set_audio_loop_player(engine::AudioStreamPlayer* player);
    // Also starts music that was asked for before there was a music player.
    void set_music_player(engine::AudioStreamPlayer* player);
    // Whether the game root has handed over its music player yet.
    bool has_music_player() const { return musicPlayer.get() != nullptr; }

    bool no_sound = false;
    // Size of the effect ring (read when the ring is made).
    int audio_players_count = 20;
    // Interface sounds by name: "click", "switch", "achievement".
    ClipTable ui_audio;

    // The effect ring, on bus "SFX"; empty until set up or first used.
    const std::vector<engine::AudioStreamPlayer*>& audio_players() const { return audio_players_; }

    engine::AudioStreamPlayer* play_audio(const Clip& clip);
    // Plays `dictionary[clip_name]` on the one-shot player (on the ring without one).
    void play_clip_in_dictionary(const std::string& clip_name, const ClipTable& dictionary);
    // Plays a clip with the music lowered until it has ended; runs on its own.
    void play_audio_with_quiet_music(const Clip& clip);
    void play_loop_audio(const Clip& clip);
    void stop_loop_audio();
    // Whether the loop player is playing `clip` now.
    bool is_loop_audio_playing(const Clip& clip) const;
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

protected:
    void _setup() override;

private:
    struct QuietRequest {
        double level;
        std::string token;
        double prev_level;
    };

    void _make_ring();
    void _on_music_finished();
    void _cancel_music_fade();
    engine::Task _quiet_while_playing(Clip clip);
    std::string _add_music_level(double level);
    void _remove_music_level(const std::string& token);
    std::string _generate_token();
    double _get_prev_level() const;
    double _get_lowest_level() const;
    static void _set_music_bus_linear(double linear);

    // When a clip was last started through play_audio (ms). Keyed by address without keeping
    // the clip alive; the weak link tells a clip from a later one at the same address.
    struct RecentStart {
        std::weak_ptr<const engine::AudioStream> clip;
        uint64_t msec;
    };

    std::vector<engine::AudioStreamPlayer*> audio_players_;
    std::unordered_map<const engine::AudioStream*, RecentStart> _recent_clips;
    size_t _player_index = 0;

    engine::WeakRef<engine::AudioStreamPlayer> audioPlayer;
    engine::WeakRef<engine::AudioStreamPlayer> audioLoopPlayer;
    engine::WeakRef<engine::AudioStreamPlayer> musicPlayer;
    // The end-of-music connection and the player it was made on.
    engine::ConnectionId _music_finished_connection = 0;
    engine::WeakRef<engine::AudioStreamPlayer> _music_finished_player;

    Clip _pending_music;
    Clip _pending_music_intro;
    Clip _music_after_intro;
    std::shared_ptr<engine::Tween> _music_fade_tween;
    float _music_fade_volume_db = 0.0f;

    std::vector<QuietRequest> _quiet_music_stack;
    engine::RandomNumberGenerator _token_rng;
};

}  // namespace game
