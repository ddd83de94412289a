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
// A path is relative to the asset root and names a file with or without its extension:
// "assets/audio/ui/switch2" finds switch2.sfx (a synthesized effect), switch2.music (a
// synthesized piece) or switch2.wav, in that order. For music, "#intro" or "#loop" after the
// path picks one part alone; the bare path gives the intro followed by the looping part.
// Synthesized sounds are rendered at the mixer's rate.
class AudioLibrary {
public:
    static AudioLibrary& get();

    // Folder the resource paths are relative to (default: the working folder).
    void set_root(std::string root);
    const std::string& root() const { return root_; }

    // The stream for a path, or null with one warning per path (missing file, bad content,
    // a path that leaves the asset root).
    std::shared_ptr<const AudioStream> load(std::string_view path);
    // Forgets every cached sound (after the mix rate or the root changed).
    void clear();
    size_t cached_count() const;

private:
    std::shared_ptr<const AudioStream> load_uncached(const std::string& path);

    std::string root_ = ".";
    mutable std::mutex mutex_;
    // Null entries remember paths that failed.
    std::map<std::string, std::shared_ptr<const AudioStream>, std::less<>> cache_;
};

}  // namespace engine
