/*
 * Merges CSV tables into one key-to-text map per locale and answers lookups through two cached
 * pointers into those maps. Folder loading goes through file loading to text loading, where the
 * table is parsed and merged. Changes to the maps or the locale end in refresh_current(), since
 * translate() searches only what the cached pointers show.
 */
#include "engine/io/translation_server.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/durable_file.h"
#include "engine/platform/os/os.h"

namespace engine {

namespace {

// Both "pt_BR" and "pt-BR" give "pt"; "ru" comes back whole. The result is a view into the
// argument and must not outlive it.
std::string_view language_of(std::string_view locale) {
    const size_t cut = locale.find_first_of("_-");
    return cut == std::string_view::npos ? locale : locale.substr(0, cut);
}

}  // namespace

TranslationServer& TranslationServer::instance() {
    static TranslationServer server;
    return server;
}

bool TranslationServer::load_csv_file(const std::string& path) {
    std::string text;
    const FileError err = DurableFile::read_all(path, text, MAX_TABLE_BYTES);
    if (err != FileError::OK) {
        warning("translation table '{}' not loaded: {}", path, file_error_name(err));
        return false;
    }
    return load_csv_text(text, path);
}

int TranslationServer::load_csv_folder(const std::string& folder) {
    std::error_code error;
    std::vector<std::string> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".csv") files.push_back(it->path().string());
    }
    // An error part-way through the listing also lands here, so the files already found are
    // dropped rather than loaded as a partial set.
    if (error) {
        warning("translation folder '{}' not read: {}", folder, error.message());
        return 0;
    }
    // Directory order is unspecified. Sorting fixes which table wins a shared key: "b.csv" loads
    // after "a.csv", so its text stays.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& file : files) loaded += load_csv_file(file) ? 1 : 0;
    return loaded;
}

bool TranslationServer::load_csv_text(std::string_view text, std::string_view source) {
    std::string error;
    std::vector<std::string> notes;
    auto table = TranslationTable::from_csv(text, &error, &notes);
    for (const auto& n : notes) warning("translation table '{}': {}", escape_control(source), escape_control(n));
    if (!table) {
        warning("translation table '{}' not loaded: {}", escape_control(source), escape_control(error));
        return false;
    }
    for (const auto& locale : table->locales()) {
        if (std::find(locales_.begin(), locales_.end(), locale) == locales_.end()) {
            locales_.push_back(locale);
        }
        TextMap& into = messages_[locale];
        TextMap taken = table->take_messages(locale);
        if (into.empty()) {
            into = std::move(taken);
            continue;
        }
        while (!taken.empty()) {
            // Extracting the node moves key and text across without copying; a key already present
            // keeps its node and takes only the new text.
            auto entry = taken.extract(taken.begin());
            if (const auto it = into.find(entry.key()); it != into.end()) {
                it->second = std::move(entry.mapped());
            } else {
                into.insert(std::move(entry));
            }
        }
    }
    // The merge may have just created the map of the current locale, for which the cached pointer
    // was still null.
    refresh_current();
    return true;
}

void TranslationServer::clear() {
    messages_.clear();
    locales_.clear();
    // The cached pointers would dangle once the maps are gone; the refresh finds nothing and nulls
    // both.
    refresh_current();
}

void TranslationServer::set_locale(std::string_view locale) {
    if (locale == locale_) return;
    locale_ = std::string(locale);
    // Refreshed before the signal, so that listeners translating in their handlers already get the
    // new locale.
    refresh_current();
    locale_changed.emit();
}

void TranslationServer::refresh_current() {
    auto find = [&](std::string_view locale) -> const TextMap* {
        const auto it = messages_.find(locale);
        return it == messages_.end() ? nullptr : &it->second;
    };
    current_ = find(locale_);
    const std::string_view language = language_of(locale_);
    // For "pt_BR" this points at the "pt" map; for plain "pt" it stays null, so the same map is
    // not searched twice.
    language_ = language != locale_ ? find(language) : nullptr;
}

std::string TranslationServer::translate(std::string_view key) const {
    for (const TextMap* map : {current_, language_}) {
        if (!map) continue;
        const auto it = map->find(key);
        if (it != map->end()) return it->second;
    }
    return std::string(key);
}

std::string TranslationServer::pick_locale(std::string_view system_locale,
                                           const std::vector<std::string>& supported,
                                           std::string_view fallback) {
    const std::string wanted = OS::normalize_locale(system_locale);
    for (const auto& s : supported) {
        if (OS::normalize_locale(s) == wanted) return s;
    }
    const std::string_view language = language_of(wanted);
    // Only an entry for the bare language matches here: "pt_BR" accepts "pt" but not "pt_PT". The
    // entry is returned as the list spells it.
    for (const auto& s : supported) {
        if (OS::normalize_locale(s) == language) return s;
    }
    return std::string(fallback);
}

std::string tr(std::string_view key) { return TranslationServer::instance().translate(key); }

}  // namespace engine
