/*
 * Turns resource paths into shared audio streams and keeps them in a cache. load looks up the
 * normalised path and, on a miss, has load_uncached try a .sfx, then a .music, then a .wav file.
 * One mutex guards the cache and stays locked while a miss is read from disk, so two threads
 * asking for the same sound get the same stream, and the second waits for the first.
 */
#include "engine/audio/audio_library.h"

#include <filesystem>
#include <set>

#include "engine/audio/audio_server.h"
#include "engine/audio/music_score.h"
#include "engine/audio/music_synth.h"
#include "engine/audio/sfx_definition.h"
#include "engine/audio/sfx_synth.h"
#include "engine/audio/wav_file.h"
#include "engine/io/durable_file.h"
#include "engine/core/log.h"
#include "engine/input/text_tokens.h"
#include "engine/render/assets.h"

namespace engine {

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
    // The length is compared first because the subtraction would wrap around for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The sound file extension a path ends with, or "".
std::string_view extension_of(std::string_view path) {
    for (std::string_view ext : {".sfx", ".music", ".wav"}) {
        // Returns the view of the literal, not of the path, so the result stays valid after the
        // path is gone.
        if (ends_with(path, ext)) return ext;
    }
    return {};
}

// A path split into its normalised resource path and its part ("", "intro" or "loop").
struct SoundPath {
    std::string resource;
    std::string part;
};

// Splits at the last '#': "audio/x#loop" gives resource "audio/x" and part "loop". Returns nothing
// when the path cannot be normalised; the part is not checked here but in load_uncached.
std::optional<SoundPath> split_sound_path(std::string_view path) {
    SoundPath split;
    std::string_view base = path;
    if (const size_t hash = path.rfind('#'); hash != std::string_view::npos) {
        base = path.substr(0, hash);
        split.part = std::string(path.substr(hash + 1));
    }
    auto resource = Assets::normalize(base);
    if (!resource) return std::nullopt;
    split.resource = std::move(*resource);
    return split;
}

}  // namespace

AudioLibrary& AudioLibrary::get() {
    static AudioLibrary library;
    return library;
}

void AudioLibrary::clear() {
    std::lock_guard lock(mutex_);
    // Streams that callers still hold live on through their shared pointers; the next load of such
    // a path makes a new stream.
    cache_.clear();
}

size_t AudioLibrary::cached_count() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

std::string AudioLibrary::cache_key(std::string_view path) {
    // Spellings of one resource ("assets/audio/x", "audio/x") share one cache entry.
    auto split = split_sound_path(path);
    // An extension stays in the key, so "audio/x" and "audio/x.sfx" are separate entries. A path
    // that cannot be normalised is its own key.
    return split ? split->resource + (split->part.empty() ? "" : "#" + split->part) : std::string(path);
}

bool AudioLibrary::is_loaded(std::string_view path) const {
    const std::string key = cache_key(path);
    std::lock_guard lock(mutex_);
    return cache_.count(key) > 0;
}

std::shared_ptr<const AudioStream> AudioLibrary::load(std::string_view path) {
    std::string key = cache_key(path);
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    auto stream = load_uncached(path);
    // A null result is stored too, so a missing sound is searched for and warned about once, until
    // clear empties the cache.
    cache_.emplace(std::move(key), stream);
    return stream;
}

size_t AudioLibrary::preload_effects(std::string_view folder, bool synthesize) {
    namespace fs = std::filesystem;
    const auto resource_folder = Assets::normalize(folder);
    if (!resource_folder) {
        warning("audio {}: not a folder inside the assets folders", folder);
        return 0;
    }
    // A set, so an effect found under several asset roots is loaded and counted once.
    std::set<std::string> paths;
    for (const std::string& root : Assets::roots()) {
        std::error_code ec;
        const fs::path base = fs::path(root) / *resource_folder;
        if (!fs::is_directory(base, ec)) continue;
        // The error code forms are used so that a folder that cannot be read ends the walk of this
        // root instead of throwing.
        for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->path().extension() != ".sfx" || !it->is_regular_file(ec)) continue;
            // The extension is dropped so the cache key matches a plain request:
            // "audio/sfx/hit.sfx" is loaded as "audio/sfx/hit".
            paths.insert(fs::relative(it->path(), root, ec).replace_extension().generic_string());
        }
    }
    size_t count = 0;
    for (const std::string& path : paths) {
        auto stream = load(path);
        if (!stream) continue;
        // Runs after load has released the mutex, so a long synthesis does not hold up other
        // threads that load sounds.
        if (synthesize) stream->prepare();
        ++count;
    }
    return count;
}

std::shared_ptr<const AudioStream> AudioLibrary::load_uncached(std::string_view path) {
    auto split = split_sound_path(path);
    if (!split) {
        warning("audio {}: not a resource path inside the assets folders", path);
        return nullptr;
    }
    const std::string& part = split->part;
    if (!part.empty() && part != "intro" && part != "loop") {
        warning("audio {}: unknown part '#{}' (#intro or #loop)", path, part);
        return nullptr;
    }
    // An explicit extension picks that kind of file alone.
    const std::string_view ext = extension_of(split->resource);
    // "audio/x.wav" gives the stem "audio/x"; without a known extension the stem is the whole
    // resource path.
    const std::string stem = split->resource.substr(0, split->resource.size() - ext.size());
    const int rate = AudioServer::get().mix_rate();
    // Only music has parts, so a path with "#intro" or "#loop" skips the .sfx and .wav branches. A
    // .sfx file that cannot be read falls through to the other kinds.
    if (part.empty() && (ext.empty() || ext == ".sfx")) {
        if (auto file = Assets::resolve(stem + ".sfx")) {
            if (auto text = DurableFile::read_definition(*file, MAX_DEFINITION_BYTES, "sound definition")) {
                // Parsed and measured now (so bad lines warn at load and players know its
                // length), synthesized when prepared or first mixed.
                SfxDefinition def = SfxDefinition::parse(*text, *file);
                // The lambda holds its own copy of the definition, because the samples may be
                // rendered long after this function has returned.
                return std::make_shared<AudioStream>(rate, 1, sfx_frame_count(def, rate), def.loop,
                                                     [def, rate] { return render_sfx_samples(def, rate); });
            }
        }
    }
    if (ext.empty() || ext == ".music") {
        if (auto file = Assets::resolve(stem + ".music")) {
            auto text = DurableFile::read_definition(*file, MAX_DEFINITION_BYTES, "music definition");
            auto score = text ? MusicScore::parse(*text, *file) : std::nullopt;
            // Once a .music file is found the search ends with it: if it cannot be read or parsed,
            // no .wav is tried.
            if (!score) return nullptr;
            // Streamed: nothing is synthesized until the mixer plays it, and then only as far
            // as it has played.
            const MusicPart which = part == "intro" ? MusicPart::INTRO : part == "loop" ? MusicPart::LOOP : MusicPart::WHOLE;
            auto wanted = music_stream(std::make_shared<const MusicScore>(std::move(*score)), which, rate);
            if (!wanted) warning("audio {}: the piece has no {} part", path, part);
            return wanted;
        }
    }
    if (part.empty() && (ext.empty() || ext == ".wav")) {
        if (auto file = Assets::resolve(stem + ".wav")) return load_wav_file(*file);
    }
    warning("audio {}: no such sound in the assets folders", path);
    return nullptr;
}

}  // namespace engine
