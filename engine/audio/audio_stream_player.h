#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_voice_control.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {

// A node that plays one stream at a time on a bus (no position: plain 2D/interface sound).
// `finished` is emitted on the main thread, at the start of the frame after the end of a
// non-looping stream was reached; never after stop(). While the node cannot process (paused
// tree and a pausable node) its sound holds its place, silent. Leaving the tree stops it.
// Without an audio output (headless runs) nothing is mixed: the player keeps time by the
// frames' real time, so `finished` still comes when the stream would have ended.
class AudioStreamPlayer : public Node {
public:
    explicit AudioStreamPlayer(std::string name = "AudioStreamPlayer");
    ~AudioStreamPlayer() override;

    // Changing the stream stops what plays.
    void set_stream(std::shared_ptr<const AudioStream> stream);
    const std::shared_ptr<const AudioStream>& stream() const { return stream_; }
    // "Master", "SFX" or "Music"; an unknown name plays on "Master" with a warning.
    void set_bus(std::string bus);
    const std::string& bus() const { return bus_; }
    void set_volume_db(float db);
    float volume_db() const { return volume_db_; }
    // Playback speed (1 = normal; also shifts the pitch). Must be positive.
    void set_pitch_scale(float scale);
    float pitch_scale() const { return pitch_scale_; }
    // Plays when the node becomes ready.
    bool autoplay = false;

    // Starts the stream from `from_sec` seconds (restarting it when it plays). Needs the node
    // to be inside the tree; without a stream it does nothing.
    void play(double from_sec = 0.0);
    void stop();
    bool is_playing() const { return playing_; }
    // Seconds into the stream.
    double get_playback_position() const;

    Signal<> finished;

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;

private:
    void on_frame();
    int bus_index() const;
    void release_voice();

    std::shared_ptr<const AudioStream> stream_;
    std::string bus_ = "Master";
    float volume_db_ = 0.0f;
    float pitch_scale_ = 1.0f;
    bool playing_ = false;
    std::shared_ptr<AudioVoiceControl> voice_;
    // Time kept by the player itself when no output mixes.
    double local_position_ = 0.0;
    ConnectionId frame_connection_ = 0;
};

}  // namespace engine
