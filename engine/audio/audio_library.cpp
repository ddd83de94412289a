#include "engine/audio/audio_library.h"

#include <filesystem>

#include "engine/audio/audio_server.h"
#include "engine/audio/music_score.h"
#include "engine/audio/music_synth.h"
#include "engine/audio/sfx_definition.h"
#include "engine/audio/sfx_synth.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "engine/input/text_tokens.h"

namespace engine {

namespace {

// Resource paths stay inside the asset root: relative, without "..".
bool is_safe_resource_path(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find(':') != std::string_view::npos) return false;
    for (const auto& part : std::filesystem::path(std::string(path))) {
        if (part == "..") return false;
    }
    return true;
}

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string without_extension(const std::string& path) {
    for (const char* ext : {".sfx", ".music", ".wav"}) {
        if (ends_with(path, ext)) return path.substr(0, path.size() - std::string_view(ext).size());
    }
    return path;
}

}  // namespace

AudioLibrary& AudioLibrary::get() {
    static AudioLibrary library;
    return library;
}

void AudioLibrary::set_root(std::string root) {
    std::lock_guard lock(mutex_);
    root_ = root.empty() ? "." : std::move(root);
    cache_.clear();
}

void AudioLibrary::clear() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

size_t AudioLibrary::cached_count() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

std::shared_ptr<const AudioStream> AudioLibrary::load(std::string_view path) {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    std::string key(path);
    auto stream = load_uncached(key);
    cache_.emplace(std::move(key), stream);
    return stream;
}

std::shared_ptr<const AudioStream> AudioLibrary::load_uncached(const std::string& path) {
    std::string base = path;
    std::string part;
    if (const size_t hash = path.rfind('#'); hash != std::string::npos) {
        base = path.substr(0, hash);
        part = path.substr(hash + 1);
        if (part != "intro" && part != "loop") {
            warning("audio {}: unknown part '#{}' (#intro or #loop)", path, part);
            return nullptr;
        }
    }
    if (!is_safe_resource_path(base)) {
        warning("audio {}: not a resource path inside the asset folder", path);
        return nullptr;
    }
    const std::string stem = root_ + "/" + without_extension(base);
    const int rate = AudioServer::get().mix_rate();
    if (part.empty()) {
        if (auto text = read_text_file(stem + ".sfx")) {
            return render_sfx(SfxDefinition::parse(*text, stem + ".sfx"), rate);
        }
    }
    if (auto text = read_text_file(stem + ".music")) {
        auto score = MusicScore::parse(*text, stem + ".music");
        if (!score) return nullptr;
        RenderedMusic music = render_music(*score, rate);
        // Rendering once gives all three streams; the other two are cached with this one.
        cache_.emplace(base + "#intro", music.intro);
        cache_.emplace(base + "#loop", music.loop);
        cache_.emplace(base, music.whole);
        std::shared_ptr<const AudioStream> wanted =
            part == "intro" ? music.intro : part == "loop" ? music.loop : music.whole;
        if (!wanted) warning("audio {}: the piece has no {} part", path, part);
        return wanted;
    }
    if (part.empty() && std::filesystem::exists(stem + ".wav")) {
        return load_wav_file(stem + ".wav");
    }
    warning("audio {}: no {}.sfx, .music or .wav file", path, stem);
    return nullptr;
}

}  // namespace engine
