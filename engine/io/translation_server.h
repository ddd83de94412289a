#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/signal.h"
#include "engine/io/translation_table.h"

namespace engine {

// Holds the loaded translation tables and the current locale, and translates text keys.
class TranslationServer {
public:
    // The program's server (what tr() uses).
    static TranslationServer& instance();

    // Adds a CSV table from a file; a missing or malformed table is a warning and adds
    // nothing. Keys already loaded from an earlier table are replaced.
    bool load_csv_file(const std::string& path);
    // Tables larger than this are not read (bytes); the game's largest has tens of kilobytes.
    static constexpr size_t MAX_TABLE_BYTES = 4u << 20;
    // Adds every "*.csv" table of a folder in name order; the number of tables loaded.
    int load_csv_folder(const std::string& folder);
    // The same from text; `source` names it in warnings.
    bool load_csv_text(std::string_view text, std::string_view source);
    // Forgets every table (the locale stays).
    void clear();

    // Sets the current locale ("ru", "pt_BR", ...); emits locale_changed when it changes.
    void set_locale(std::string_view locale);
    const std::string& locale() const { return locale_; }
    // Locales some loaded table has a column for, in the order they were first seen.
    const std::vector<std::string>& loaded_locales() const { return locales_; }

    // The translation of `key` in the current locale (or in its language, "pt" for "pt_BR");
    // the key itself when there is none.
    std::string translate(std::string_view key) const;

    // The locale of `supported` that suits `system_locale` ("pt_BR.UTF-8" -> "pt"): the
    // exact locale, else its language; `fallback` when neither is supported.
    static std::string pick_locale(std::string_view system_locale,
                                   const std::vector<std::string>& supported,
                                   std::string_view fallback);

    Signal<> locale_changed;

private:
    void refresh_current();

    std::string locale_ = "en";
    std::vector<std::string> locales_;
    std::unordered_map<std::string, TextMap, TextHash, std::equal_to<>> messages_;
    // The maps of the current locale and of its language, searched in that order.
    const TextMap* current_ = nullptr;
    const TextMap* language_ = nullptr;
};

// Translates a text key with the program's server.
std::string tr(std::string_view key);

}  // namespace engine
