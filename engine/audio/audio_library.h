#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/audio/audio_stream.h"

namespace engine {

// Finds sounds by resource path and keeps each one rendered or decoded once.
//
// A path is a resource path (see Assets: relative to the assets folders, "assets/" and
// "res://" prefixes allowed) naming a file with or without its extension:
// "assets/audio/ui/switch2" finds switch2.sfx (a synthesized effect), switch2.music (a
// synthesized piece) or switch2.wav, in that order. For music, "#intro" or "#loop" after the
// path picks one part alone; the bare path gives the intro followed by the looping part.
// Synthesized sounds are rendered at the mixer's rate, and only when they are used: an effect
// on its first play, music block by block as the mixer reaches it (see AudioStream). Loading
// reads and checks the definition (and finds an effect's length); preload_effects renders the
// effects ahead of play.
class AudioLibrary {
public:
    static AudioLibrary& get();
    // Sound and music definitions larger than this are not read (bytes); the game's largest
    // is a few kilobytes.
    static constexpr size_t MAX_DEFINITION_BYTES = 256 * 1024;

    // The stream for a path, or null with one warning per path (missing file, bad content,
    // a path that leaves the asset root).
    std::shared_ptr<const AudioStream> load(std::string_view path);
    // Loads every effect definition (.sfx) under `folder` of the assets folders (a resource
    // path such as "audio"), so that later loads find them cached; with `synthesize` each is
    // also rendered now, so that no first play pays for it. Returns the number of effects.
    size_t preload_effects(std::string_view folder, bool synthesize);
    // Forgets every cached sound (after the mix rate or the asset folders changed).
    void clear();
    size_t cached_count() const;
    // Whether the cache holds an entry for `path` (any spelling of the resource; failed
    // loads count). Diagnostics and tests: what a run has read so far.
    bool is_loaded(std::string_view path) const;

private:
    std::shared_ptr<const AudioStream> load_uncached(std::string_view path);
    static std::string cache_key(std::string_view path);

    mutable std::mutex mutex_;
    // Null entries remember paths that failed.
    std::map<std::string, std::shared_ptr<const AudioStream>, std::less<>> cache_;
};

}  // namespace engine
