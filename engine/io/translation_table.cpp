#include "engine/io/translation_table.h"

#include <utility>

#include <fmt/format.h>

#include "engine/io/csv_reader.h"
#include "engine/io/json.h"

namespace engine {

namespace {

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

std::optional<TranslationTable> TranslationTable::from_csv(std::string_view text,
                                                           std::string* error,
                                                           std::vector<std::string>* notes) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto note = [&](std::string line) {
        if (notes) notes->push_back(std::move(line));
    };
    if (!Json::is_valid_utf8(text)) return fail("the text is not UTF-8");
    std::vector<CsvReader::Row> rows;
    std::string csv_error;
    if (!CsvReader::parse(text, rows, &csv_error)) return fail(csv_error);
    if (rows.empty() || rows[0].empty() || trimmed(rows[0][0]) != "keys") {
        return fail("the first header cell is not \"keys\"");
    }

    TranslationTable table;
    // Column index -> locale; columns without a usable header are left out.
    std::vector<std::string> column_locale(rows[0].size());
    for (size_t c = 1; c < rows[0].size(); ++c) {
        std::string locale = trimmed(rows[0][c]);
        if (locale.empty()) continue;
        if (table.messages_.count(locale)) {
            note(fmt::format("column {}: locale \"{}\" appears twice; the first is used", c + 1,
                             locale));
            continue;
        }
        column_locale[c] = locale;
        table.locales_.push_back(locale);
        table.messages_[locale];
    }
    std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> first_row;
    for (size_t r = 1; r < rows.size(); ++r) {
        CsvReader::Row& row = rows[r];
        const std::string key = row.empty() ? std::string() : trimmed(row[0]);
        if (key.empty()) continue;
        if (const auto [it, fresh] = first_row.emplace(key, r + 1); !fresh) {
            note(fmt::format("row {}: key \"{}\" already given in row {}; ignored", r + 1, key,
                             it->second));
            continue;
        }
        if (row.size() > rows[0].size()) {
            note(fmt::format("row {} (\"{}\"): {} cells beyond the header are ignored", r + 1, key,
                             row.size() - rows[0].size()));
        }
        for (size_t c = 1; c < row.size() && c < column_locale.size(); ++c) {
            if (column_locale[c].empty() || row[c].empty()) continue;
            table.messages_[column_locale[c]].emplace(key, std::move(row[c]));
        }
    }
    table.key_count_ = first_row.size();
    return table;
}

const TextMap* TranslationTable::messages(std::string_view locale) const {
    const auto it = messages_.find(locale);
    return it == messages_.end() ? nullptr : &it->second;
}

TextMap TranslationTable::take_messages(std::string_view locale) {
    const auto it = messages_.find(locale);
    return it == messages_.end() ? TextMap() : std::exchange(it->second, TextMap());
}

}  // namespace engine
