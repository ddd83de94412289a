/*
 * Plays one stream by handing it to the audio server and sharing a control block with the mixer;
 * when the server returns no block, the player counts time itself. play() sets up either case, and
 * on_frame(), connected while the node is in the tree, updates the pause and detects the end. Both
 * stop() and a natural end go through release_voice(), but only the natural end emits the signal.
 * While playing_ is true, stream_ is set and not empty, which on_frame() relies on.
 */
#include "engine/audio/audio_stream_player.h"

#include <cmath>

#include "engine/audio/audio_math.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace engine {

AudioStreamPlayer::AudioStreamPlayer(std::string name) : Node(std::move(name)) {
    set_process(false);
    set_physics_process(false);
}

AudioStreamPlayer::~AudioStreamPlayer() { release_voice(); }

void AudioStreamPlayer::set_stream(std::shared_ptr<const AudioStream> stream) {
    stop();
    stream_ = std::move(stream);
}

void AudioStreamPlayer::set_bus(std::string bus) {
    if (!AudioServer::get().bus_index(bus)) {
        warning("AudioStreamPlayer '{}': no bus '{}'; it plays on Master", name(), bus);
    }
    // An unknown name is stored all the same: bus_index() looks it up again at each use and falls
    // back to Master.
    bus_ = std::move(bus);
    if (voice_) voice_->bus = bus_index();
}

int AudioStreamPlayer::bus_index() const {
    return AudioServer::get().bus_index(bus_).value_or(AudioServer::MASTER);
}

void AudioStreamPlayer::set_volume_db(float db) {
    if (std::isnan(db)) {
        warning("AudioStreamPlayer '{}': volume must be a number", name());
        return;
    }
    volume_db_ = db;
    if (voice_) voice_->gain = db_to_linear(db);
}

void AudioStreamPlayer::set_pitch_scale(float scale) {
    // The negated comparison also catches NaN, which a plain `scale <= 0` would let through.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        warning("AudioStreamPlayer '{}': pitch scale must be positive (got {})", name(), scale);
        return;
    }
    pitch_scale_ = scale;
    if (voice_) voice_->pitch = scale;
}

void AudioStreamPlayer::play(double from_sec) {
    if (!is_inside_tree()) {
        warning("AudioStreamPlayer '{}': play() outside the tree is ignored", name());
        return;
    }
    // The old sound ends even when there turns out to be nothing new to play.
    release_voice();
    playing_ = false;
    if (!stream_ || stream_->empty()) return;
    from_sec = std::isfinite(from_sec) && from_sec > 0.0 ? from_sec : 0.0;
    local_position_ = from_sec;
    voice_ = AudioServer::get().play(stream_, bus_index(), db_to_linear(volume_db_), pitch_scale_,
                                     from_sec);
    if (voice_) voice_->paused = !can_process();
    // Also true without a voice; on_frame() then advances local_position_.
    playing_ = true;
}

void AudioStreamPlayer::stop() {
    release_voice();
    playing_ = false;
}

void AudioStreamPlayer::release_voice() {
    // The mixer works from the shared block, so it is told to drop the voice before this side lets
    // go of it.
    if (voice_) voice_->stop_requested = true;
    voice_.reset();
}

double AudioStreamPlayer::get_playback_position() const {
    if (!playing_) return 0.0;
    return voice_ ? voice_->position_sec.load() : local_position_;
}

void AudioStreamPlayer::_enter_tree() {
    frame_connection_ = get_tree()->process_frame.connect(this, [this]() { on_frame(); });
}

void AudioStreamPlayer::_ready() {
    if (autoplay) play();
}

void AudioStreamPlayer::_exit_tree() {
    stop();
    if (SceneTree* tree = get_tree()) tree->process_frame.disconnect(frame_connection_);
    frame_connection_ = 0;
}

void AudioStreamPlayer::on_frame() {
    if (!playing_) return;
    const bool active = can_process();
    if (voice_) {
        voice_->paused = !active;
        if (!voice_->finished.load()) return;
    } else {
        if (!active) return;
        // No output mixes this sound: keep its time from the frame's real duration.
        local_position_ += get_tree()->last_real_process_delta() * double(pitch_scale_);
        const double length = stream_->length_sec();
        if (local_position_ < length) return;
        // The overshoot is carried into the loop. With a length of 10 s and a loop start at 4 s,
        // 10.5 becomes 4.5; fmod covers a frame longer than the whole loop, so 23 becomes 4 + 13
        // mod 6 = 5.
        if (stream_->loop()) {
            const double loop_start = double(stream_->loop_begin()) / stream_->sample_rate();
            const double loop_length = length - loop_start;
            local_position_ =
                loop_length > 0.0 ? loop_start + std::fmod(local_position_ - length, loop_length)
                                  : loop_start;
            return;
        }
    }
    // The state is cleared before the signal goes out, so a handler can call play() and its new
    // sound is kept.
    release_voice();
    playing_ = false;
    finished.emit();
}

}  // namespace engine
