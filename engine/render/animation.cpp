/*
 * Builds animation tracks and samples their values. The add methods append to one list and return
 * the position, which later calls use as the track's index. Keys are sorted by time as they are
 * inserted, and value_at() depends on that order for its binary search. Method and signal keys are
 * only stored here.
 */
#include "engine/render/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/tween.h"

namespace engine {

namespace {

// Interpolates two values of the same kind; other kinds keep `a`.
Variant interpolate_variant(const Variant& a, const Variant& b, double w) {
    // Tested before the general number case, so that two integers go through the integer overload;
    // an integer paired with a real blends as reals.
    if (a.is(Variant::Type::INT) && b.is(Variant::Type::INT)) {
        return detail::tween_lerp(a.as_int(), b.as_int(), w);
    }
    if (a.is_number() && b.is_number()) return detail::tween_lerp(a.as_real(), b.as_real(), w);
    if (a.is(Variant::Type::VEC2) && b.is(Variant::Type::VEC2)) return detail::tween_lerp(a.as_vec2(), b.as_vec2(), w);
    if (a.is(Variant::Type::VEC2I) && b.is(Variant::Type::VEC2I)) {
        return detail::tween_lerp(a.as_vec2i(), b.as_vec2i(), w);
    }
    if (a.is(Variant::Type::COLOR) && b.is(Variant::Type::COLOR)) {
        return detail::tween_lerp(a.as_color(), b.as_color(), w);
    }
    return a;
}

}  // namespace

int Animation::add_value_track(std::string path, std::string property, InterpolationType interpolation) {
    Track t;
    t.type = TrackType::VALUE;
    t.path = std::move(path);
    t.property = std::move(property);
    t.interpolation = interpolation;
    tracks_.push_back(std::move(t));
    return track_count() - 1;
}

int Animation::add_value_track(std::string path, std::function<void(Node&, const Variant&)> setter,
                               InterpolationType interpolation) {
    // The delegated overload has just appended the track, so back() is the one that gets the
    // setter.
    const int index = add_value_track(std::move(path), std::string(), interpolation);
    tracks_.back().setter = std::move(setter);
    return index;
}

int Animation::add_method_track(std::string path) {
    Track t;
    t.type = TrackType::METHOD;
    t.path = std::move(path);
    tracks_.push_back(std::move(t));
    return track_count() - 1;
}

int Animation::add_signal_track() {
    Track t;
    t.type = TrackType::SIGNAL;
    tracks_.push_back(std::move(t));
    return track_count() - 1;
}

Animation::Track* Animation::track_of(int index, TrackType type) {
    // The kind is checked too, since each kind has its own key list. The returned pointer is into
    // the vector, so adding another track may invalidate it.
    if (index < 0 || index >= track_count() || tracks_[static_cast<size_t>(index)].type != type) {
        warning("animation: no track {} of that kind", index);
        return nullptr;
    }
    return &tracks_[static_cast<size_t>(index)];
}

template <class Key>
static void insert_sorted(std::vector<Key>& keys, Key key) {
    // Searching for the first later key puts a new key after those of equal time, so keys at the
    // same time keep their insertion order.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time, [](double t, const Key& k) { return t < k.time; });
    keys.insert(at, std::move(key));
}

void Animation::insert_value_key(int track, double time, Variant value, TransitionType trans, EaseType ease) {
    if (Track* t = track_of(track, TrackType::VALUE)) insert_sorted(t->value_keys, ValueKey{time, std::move(value), trans, ease});
}

void Animation::insert_method_key(int track, double time, std::string name, std::function<void(Node&)> call) {
    if (Track* t = track_of(track, TrackType::METHOD)) insert_sorted(t->method_keys, MethodKey{time, std::move(name), std::move(call)});
}

void Animation::insert_signal_key(int track, double time, std::string name, Array args) {
    if (Track* t = track_of(track, TrackType::SIGNAL)) insert_sorted(t->signal_keys, SignalKey{time, std::move(name), std::move(args)});
}

void Animation::set_track_enabled(int index, bool enabled) {
    if (index >= 0 && index < track_count()) tracks_[static_cast<size_t>(index)].enabled = enabled;
}

Variant Animation::value_at(int index, double time) const {
    if (index < 0 || index >= track_count()) return {};
    const Track& t = tracks_[static_cast<size_t>(index)];
    const auto& keys = t.value_keys;
    if (keys.empty()) return {};
    // Outside the keys the end values hold, without extrapolation. These two returns also
    // guarantee that the search below finds a key with another one before it.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](double v, const ValueKey& k) { return v < k.time; });
    const ValueKey& k1 = *next;
    const ValueKey& k0 = *(next - 1);
    if (t.interpolation == InterpolationType::NEAREST || k1.time <= k0.time) return k0.value;
    // The earlier key's transition and ease shape the whole stretch up to the next key. With keys
    // at 1.0 and 3.0, time 1.5 passes 0.25 to the easing.
    const double w = ease_value(k0.trans, k0.ease, (time - k0.time) / (k1.time - k0.time));
    return interpolate_variant(k0.value, k1.value, w);
}

}  // namespace engine
