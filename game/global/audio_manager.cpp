/*
 * Plays effects, interface sounds, one loop sound and the music. Effects share a ring of players
 * made here, while the other three use players handed in through setters; music asked for before
 * its player exists is kept pending and started by set_music_player. An intro hands over to its
 * loop through the player's finished signal. Quieting works on the music bus and fading on the
 * player's own volume, so the two do not overwrite each other. Each quieting request holds a
 * token, and the bus returns to its base level when the last token is given back.
 */
#include "game/global/audio_manager.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_math.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/platform/os/os.h"
#include "game/global/event_bus.h"

namespace game {

AudioManager::AudioManager() : BaseManager("AudioManager") {
    _token_rng.randomize();
    auto& library = engine::AudioLibrary::get();
    // Every effect is read now, at start (and synthesized when a device mixes), so that no
    // frame of play pays for a sound's first use.
    library.preload_effects("audio", engine::AudioServer::get().is_output_active());
    ui_audio = {
        {"click", library.load("audio/ui/Click sounds 5")},
        {"switch", library.load("audio/ui/switch2")},
        {"achievement", library.load("audio/ui/achievement")},
    };
}

AudioManager::~AudioManager() = default;

void AudioManager::_setup() {
    _make_ring();
    // Requests still open at this point lose their tokens; a sound that later returns its token
    // finds no entry, and nothing changes.
    EventBus::get().level_on_level_unloaded.connect(this, [this]() {
        stop_loop_audio();
        reset_quiet_music();
    });
}

void AudioManager::_make_ring() {
    // Makes the ring once. play_audio calls this too, so an effect played before _setup still
    // finds players.
    if (!audio_players_.empty()) return;
    for (int i = 0; i < audio_players_count; ++i) {
        auto* player = create_child<engine::AudioStreamPlayer>("SfxPlayer" + std::to_string(i));
        player->set_bus("SFX");
        audio_players_.push_back(player);
    }
}

// ---- Players of the Game root ----

void AudioManager::set_audio_player(engine::AudioStreamPlayer* player) { audioPlayer = player; }

void AudioManager::set_audio_loop_player(engine::AudioStreamPlayer* player) { audioLoopPlayer = player; }

void AudioManager::set_music_player(engine::AudioStreamPlayer* player) {
    musicPlayer = player;
    if (!player) return;
    // The intro is tested first because a pending intro keeps its loop in _pending_music as well.
    // Both slots are emptied into separate clips before playing, since the play methods take
    // references and clear these slots themselves.
    if (_pending_music_intro) {
        Clip intro = std::exchange(_pending_music_intro, nullptr);
        Clip loop = std::exchange(_pending_music, nullptr);
        play_music_with_intro(intro, loop);
    } else if (_pending_music) {
        play_music(std::exchange(_pending_music, nullptr));
    }
}

// ---- Effects ----

engine::AudioStreamPlayer* AudioManager::play_audio(const Clip& clip) {
    if (!clip || no_sound) return nullptr;
    const uint64_t now = engine::OS::ticks_msec();
    // Keyed by address, which a new clip may reuse once an old one is freed; comparing the locked
    // weak reference tells them apart. A refused start does not renew the time, so a clip
    // requested without pause still sounds once per window.
    RecentStart& recent = _recent_clips[clip.get()];
    if (recent.clip.lock() == clip && now - recent.msec < SOUND_DEDUP_WINDOW_MS) return nullptr;
    recent = {clip, now};
    _make_ring();
    if (audio_players_.empty()) return nullptr;
    // The ring does not wait for a free player: with every player busy the oldest sound is cut.
    engine::AudioStreamPlayer* player = audio_players_[_player_index];
    _player_index = (_player_index + 1) % audio_players_.size();
    player->stop();
    player->set_stream(clip);
    player->play();
    return player;
}

void AudioManager::play_clip_in_dictionary(const std::string& clip_name, const ClipTable& dictionary) {
    auto it = dictionary.find(clip_name);
    if (it == dictionary.end()) return;
    engine::AudioStreamPlayer* player = audioPlayer.get();
    // Before the interface player is set, the sound goes through the ring, where no_sound and the
    // repeat guard do apply.
    if (!player) {
        play_audio(it->second);
        return;
    }
    // Interface sounds answer the player at once: neither no_sound nor the repeat guard.
    player->set_stream(it->second);
    player->play();
}

void AudioManager::play_audio_with_quiet_music(const Clip& clip) { run_task(_quiet_while_playing(clip)); }

// The clip is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Task AudioManager::_quiet_while_playing(Clip clip) {
    // If play_audio refuses the clip, the wait for its end is skipped and the music is quiet for
    // the tail only.
    const std::string token = quiet_music(NOTABLE_SOUND_MUSIC_LEVEL);
    // A ring player that a later sound takes over never reports this clip's end; the music
    // then comes back when that later sound ends.
    if (engine::AudioStreamPlayer* player = play_audio(clip)) co_await engine::wait(player->finished);
    co_await engine::wait_seconds(NOTABLE_SOUND_TAIL_SEC, true);
    return_music_volume(token);
}

// ---- Loop sound ----

void AudioManager::play_loop_audio(const Clip& clip) {
    engine::AudioStreamPlayer* player = audioLoopPlayer.get();
    if (!player || !clip) return;
    stop_loop_audio();
    player->set_stream(clip);
    player->play();
}

void AudioManager::stop_loop_audio() {
    engine::AudioStreamPlayer* player = audioLoopPlayer.get();
    if (!player) return;
    player->stop();
    player->set_stream(nullptr);
}

bool AudioManager::is_loop_audio_playing(const Clip& clip) const {
    const engine::AudioStreamPlayer* player = audioLoopPlayer.get();
    return player && clip && player->is_playing() && player->stream() == clip;
}

// ---- Music ----

void AudioManager::play_music(const Clip& music_clip) {
    // Any new music request cancels the loop waiting behind an intro, or that loop would replace
    // the new track when it ends. This also happens for a null clip, which starts nothing.
    _music_after_intro = nullptr;
    _pending_music_intro = nullptr;
    _cancel_music_fade();
    if (!music_clip) return;
    engine::AudioStreamPlayer* player = musicPlayer.get();
    if (!player) {
        // Only the latest request is kept.
        _pending_music = music_clip;
        return;
    }
    _pending_music = nullptr;
    player->set_stream(music_clip);
    player->play();
}

void AudioManager::play_music_with_intro(const Clip& intro_clip, const Clip& loop_clip) {
    if (!intro_clip) {
        play_music(loop_clip);
        return;
    }
    engine::AudioStreamPlayer* player = musicPlayer.get();
    if (!player) {
        _pending_music_intro = intro_clip;
        _pending_music = loop_clip;
        return;
    }
    _pending_music_intro = nullptr;
    _pending_music = nullptr;
    _cancel_music_fade();
    // Connects once per player. Connecting at every intro would run the handler several times for
    // one finish.
    if (_music_finished_player.get() != player || !player->finished.is_connected(_music_finished_connection)) {
        _music_finished_connection = player->finished.connect(this, &AudioManager::_on_music_finished);
        _music_finished_player = player;
    }
    _music_after_intro = loop_clip;
    player->set_stream(intro_clip);
    player->play();
}

void AudioManager::_on_music_finished() {
    // Tracks started by play_music also end here, with nothing to follow them.
    if (!_music_after_intro) return;
    // The exchange moves the loop out first, because play_music clears _music_after_intro while
    // still using its argument.
    play_music(std::exchange(_music_after_intro, nullptr));
}

void AudioManager::stop_music() {
    // Cleared before the player stops, so that no finish reported afterwards can start the loop.
    _music_after_intro = nullptr;
    _pending_music = nullptr;
    _pending_music_intro = nullptr;
    if (engine::AudioStreamPlayer* player = musicPlayer.get()) player->stop();
}

void AudioManager::fade_music(double seconds) {
    engine::AudioStreamPlayer* player = musicPlayer.get();
    if (!player) return;
    if (_music_fade_tween && _music_fade_tween->is_valid()) {
        // A fade over a fade: the volume from before the first one is the one to restore.
        _music_fade_tween->kill();
    } else {
        _music_fade_volume_db = player->volume_db();
    }
    const Clip faded_clip = player->stream();
    // Bound to the music player: it runs whenever the music does and dies with it.
    auto tween = player->create_tween();
    tween->tween_property(player, &engine::AudioStreamPlayer::volume_db, &engine::AudioStreamPlayer::set_volume_db,
                          FADE_SILENT_DB, seconds);
    engine::WeakRef<engine::AudioStreamPlayer> faded_player(player);
    tween->finished.connect(this, [this, faded_player, faded_clip]() {
        if (engine::AudioStreamPlayer* p = faded_player.get()) {
            // Music started during the fade must not be stopped by it, so the player stops only if
            // it still holds the clip that was fading. The volume is restored either way, ready
            // for the next track.
            if (p->stream() == faded_clip) p->stop();
            p->set_volume_db(_music_fade_volume_db);
        }
        _music_fade_tween.reset();
    });
    _music_fade_tween = std::move(tween);
}

void AudioManager::_cancel_music_fade() {
    if (!_music_fade_tween) return;
    // Read before kill ends the tween. Only a fade cut short leaves the player at a lowered volume
    // that has to be put back.
    const bool running = _music_fade_tween->is_valid();
    _music_fade_tween->kill();
    _music_fade_tween.reset();
    if (!running) return;
    if (engine::AudioStreamPlayer* player = musicPlayer.get()) player->set_volume_db(_music_fade_volume_db);
}

// ---- Music volume and quieting requests ----

void AudioManager::_set_music_bus_linear(double linear) {
    engine::AudioServer::get().set_bus_volume_db(engine::AudioServer::MUSIC, engine::linear_to_db(float(linear)));
}

double AudioManager::get_music_volume() const {
    return engine::db_to_linear(engine::AudioServer::get().bus_volume_db(engine::AudioServer::MUSIC));
}

double AudioManager::_get_prev_level() const {
    // With no request open, the bus itself holds the base level. Once one is open the bus is
    // lowered, so the base has to come from the stack.
    if (_quiet_music_stack.empty()) return get_music_volume();
    double highest = _quiet_music_stack.front().prev_level;
    for (const QuietRequest& request : _quiet_music_stack) highest = std::max(highest, request.prev_level);
    return highest;
}

double AudioManager::_get_lowest_level() const {
    double lowest = 1.0;
    for (const QuietRequest& request : _quiet_music_stack) lowest = std::min(lowest, request.level);
    return lowest;
}

std::string AudioManager::_generate_token() {
    return std::to_string(engine::OS::ticks_usec()) + "_" + std::to_string(_token_rng.randi());
}

std::string AudioManager::quiet_music(double level) { return _add_music_level(level); }

std::string AudioManager::_add_music_level(double level) {
    std::string token = _generate_token();
    // Taken before the push, while the bus or the older requests still give the unlowered level.
    // With the bus at 0.8, a request for 0.5 sets 0.4; a second for 0.25 again gets base 0.8 and
    // sets 0.2. Returning the second gives 0.8 * 0.5 = 0.4, and returning the first gives 0.8. The
    // quietest request wins; levels are not multiplied together.
    const double base = _get_prev_level();
    _quiet_music_stack.push_back({std::clamp(level, 0.0, 1.0), token, base});
    _set_music_bus_linear(base * _get_lowest_level());
    return token;
}

void AudioManager::return_music_volume(const std::string& token) { _remove_music_level(token); }

void AudioManager::_remove_music_level(const std::string& token) {
    auto it = std::find_if(_quiet_music_stack.begin(), _quiet_music_stack.end(),
                           [&token](const QuietRequest& request) { return request.token == token; });
    // An unknown token, or one returned twice, changes nothing.
    if (it == _quiet_music_stack.end()) return;
    // Copied first, as the erase invalidates the iterator and may empty the stack that holds the
    // base.
    const double prev_level = it->prev_level;
    _quiet_music_stack.erase(it);
    if (_quiet_music_stack.empty()) {
        _set_music_bus_linear(prev_level);
    } else {
        _set_music_bus_linear(_get_prev_level() * _get_lowest_level());
    }
}

double AudioManager::get_music_base_volume_db() const {
    // While music is quieted the bus shows the lowered level, so the base is reported from the
    // requests instead.
    if (_quiet_music_stack.empty()) return engine::AudioServer::get().bus_volume_db(engine::AudioServer::MUSIC);
    return engine::linear_to_db(float(_get_prev_level()));
}

void AudioManager::set_music_base_volume(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    if (_quiet_music_stack.empty()) {
        _set_music_bus_linear(linear);
        return;
    }
    // Every open request gets the new base, so the change survives their release. Setting 0.6
    // while the lowest request is 0.5 puts the bus at 0.3 now and at 0.6 after the last return.
    for (QuietRequest& request : _quiet_music_stack) request.prev_level = linear;
    _set_music_bus_linear(linear * _get_lowest_level());
}

void AudioManager::reset_quiet_music() {
    if (_quiet_music_stack.empty()) return;
    // Must precede the clear, because the base level is read from the stack.
    _set_music_bus_linear(_get_prev_level());
    _quiet_music_stack.clear();
}

void AudioManager::reset() {
    stop_loop_audio();
    stop_music();
    // The ring's players are stopped but kept for later effects. Open quieting requests are not
    // touched here.
    for (engine::AudioStreamPlayer* player : audio_players_) player->stop();
}

}  // namespace game
