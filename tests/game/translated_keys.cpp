/*
 * Reads the .csv translation tables in the source tree's i18n folder and merges them into one set
 * of keys per locale, so a key counts whichever table holds its text.
 */
#include "tests/game/translated_keys.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/io/translation_table.h"

namespace game::testing {

std::map<std::string, std::set<std::string>> translated_keys_by_locale() {
    std::map<std::string, std::set<std::string>> keys_by_locale;
    const std::filesystem::path folder = std::filesystem::path(MEKKANAUT_SOURCE_DIR) / "assets" / "i18n";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".csv") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto table = engine::TranslationTable::from_csv(text.str(), nullptr, nullptr);
        // EXPECT records the failure without returning, so the other tables are still read.
        EXPECT_TRUE(table) << entry.path();
        if (!table) continue;
        for (const std::string& locale : table->locales()) {
            for (const auto& [key, value] : *table->messages(locale)) {
                // A locale without a single text gets no entry at all, not an empty set.
                if (!value.empty()) keys_by_locale[locale].insert(key);
            }
        }
    }
    return keys_by_locale;
}

}  // namespace game::testing
