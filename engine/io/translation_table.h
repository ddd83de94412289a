#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Hashes std::string and std::string_view alike, so lookups need no copy of the key.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

using TextMap = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

// One translation table: for each locale, text keys and their translations. Read from CSV
// whose header is "keys" followed by locale codes, one row per key.
class TranslationTable {
public:
    // Builds a table from CSV text; nullopt with `error` when the text is not CSV, is not
    // UTF-8 or has no "keys" header. Rows with an empty key and empty cells are skipped (the
    // key then stays untranslated in that locale); odd rows give `notes` (one line each).
    static std::optional<TranslationTable> from_csv(std::string_view text, std::string* error,
                                                    std::vector<std::string>* notes = nullptr);

    const std::vector<std::string>& locales() const { return locales_; }
    // Key -> translation of one locale, or null when the table has no such column.
    const TextMap* messages(std::string_view locale) const;
    // Moves one locale's translations out (the table keeps none for it).
    TextMap take_messages(std::string_view locale);
    size_t key_count() const { return key_count_; }

private:
    std::vector<std::string> locales_;
    std::unordered_map<std::string, TextMap, TextHash, std::equal_to<>> messages_;
    size_t key_count_ = 0;
};

}  // namespace engine
