#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/math/easing.h"

namespace engine {

class Node;

// How a value track computes values between keys.
enum class InterpolationType {
    // The value of the last key passed.
    NEAREST,
    // Interpolated from one key to the next along the earlier key's transition curve
    // (numbers, Vec2, Vec2i, Color; other types behave as NEAREST).
    LINEAR,
};

enum class AnimationLoopMode { NONE, LINEAR };

// A keyframed animation, `length` seconds long, with three kinds of tracks, each naming its
// target node by a path relative to the player's root node:
//  - value tracks set a property (by name, through NodeProperties, or through a setter given
//    with the track) every time the player advances;
//  - method tracks call a function on the target node when the playhead passes a key;
//  - signal tracks make the player emit `track_signal(name, args)` when the playhead passes a
//    key.
// Keys may be added in any order; each track keeps them sorted by time.
class Animation {
public:
    enum class TrackType { VALUE, METHOD, SIGNAL };

    struct ValueKey {
        double time = 0;
        Variant value;
        TransitionType trans = TransitionType::LINEAR;
        EaseType ease = EaseType::IN_OUT;
    };
    struct MethodKey {
        double time = 0;
        // Shown in warnings.
        std::string name;
        std::function<void(Node&)> call;
    };
    struct SignalKey {
        double time = 0;
        std::string name;
        Array args;
    };
    struct Track {
        TrackType type = TrackType::VALUE;
        std::string path;
        std::string property;
        // When set, value tracks write through this instead of the property name.
        std::function<void(Node&, const Variant&)> setter;
        InterpolationType interpolation = InterpolationType::LINEAR;
        bool enabled = true;
        std::vector<ValueKey> value_keys;
        std::vector<MethodKey> method_keys;
        std::vector<SignalKey> signal_keys;
    };

    explicit Animation(double length = 1.0, AnimationLoopMode loop = AnimationLoopMode::NONE)
        : length_(length), loop_mode_(loop) {}

    double length() const { return length_; }
    void set_length(double seconds) { length_ = seconds > 0 ? seconds : 0; }
    AnimationLoopMode loop_mode() const { return loop_mode_; }
    void set_loop_mode(AnimationLoopMode mode) { loop_mode_ = mode; }

    // Each returns the new track's index.
    int add_value_track(std::string path, std::string property,
                        InterpolationType interpolation = InterpolationType::LINEAR);
    int add_value_track(std::string path, std::function<void(Node&, const Variant&)> setter,
                        InterpolationType interpolation = InterpolationType::LINEAR);
    int add_method_track(std::string path);
    int add_signal_track();

    // Keys for a track of the matching kind; a wrong index or kind warns and adds nothing.
    void insert_value_key(int track, double time, Variant value, TransitionType trans = TransitionType::LINEAR,
                          EaseType ease = EaseType::IN_OUT);
    void insert_method_key(int track, double time, std::string name, std::function<void(Node&)> call);
    void insert_signal_key(int track, double time, std::string name, Array args = {});

    int track_count() const { return static_cast<int>(tracks_.size()); }
    const Track& track(int index) const { return tracks_[static_cast<size_t>(index)]; }
    void set_track_enabled(int index, bool enabled);

    // The value of a value track at `time` (nil for a track without keys).
    Variant value_at(int track, double time) const;

private:
    Track* track_of(int index, TrackType type);

    double length_;
    AnimationLoopMode loop_mode_;
    std::vector<Track> tracks_;
};

}  // namespace engine
