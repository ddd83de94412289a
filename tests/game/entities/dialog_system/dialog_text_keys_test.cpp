// Every text key of every dialog file (its lines, questions and answers) has a text in each of
// the twelve languages; a failure names the key, the file and the language.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/entities/dialog_system/dialog_choice.h"
#include "game/entities/dialog_system/dialog_file_reader.h"
#include "game/entities/dialog_system/events/dialog_choice_event.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/global/global.h"
#include "tests/game/translated_keys.h"

namespace game::testing {
namespace {

// Each event is tried against both types, so a text event gives one key and a choice event gives
// its question followed by its answers; an event of another type gives none. Duplicates are kept,
// as a repeated key only repeats the same lookup.
std::vector<std::string> keys_of(const DialogResource& dialog) {
    std::vector<std::string> keys;
    for (const auto& event : dialog.events) {
        if (const auto* text = dynamic_cast<const DialogTextEvent*>(event.get())) keys.push_back(text->text);
        if (const auto* choice = dynamic_cast<const DialogChoiceEvent*>(event.get())) {
            keys.push_back(choice->text);
            for (const DialogChoice& answer : choice->choices) keys.push_back(answer.text);
        }
    }
    return keys;
}

TEST(DialogTextKeysTest, EveryKeyOfEveryDialogFileHasATextInEveryLanguage) {
    const auto keys_by_locale = translated_keys_by_locale();
    const std::filesystem::path folder =
        std::filesystem::path(MEKKANAUT_SOURCE_DIR) / "assets" / std::string(DialogFileReader::FOLDER);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const auto dialog = DialogFileReader::read_file(entry.path().string());
        // Has to stop the test here, because the loop below dereferences `dialog`; the files after
        // an unreadable one are then not checked.
        ASSERT_TRUE(dialog) << "the file is readable";
        ++files;
        for (const std::string& key : keys_of(*dialog)) {
            for (const char* locale : Global::LOCALE_CODES) {
                // The end check comes first, so a language with no table at all fails once per key
                // instead of dereferencing a missing entry.
                const auto found = keys_by_locale.find(locale);
                EXPECT_TRUE(found != keys_by_locale.end() && found->second.contains(key))
                    << key << " of " << entry.path().filename().string() << " has no text in " << locale;
            }
        }
    }
    // Keeps the test from passing on an empty folder, where the loops above would check nothing.
    // It is a lower bound (7 + 1 + 2 = 10), so new dialog files need no change here.
    EXPECT_GE(files, 10) << "the seven encounters' dialogs, the test level's guide and the two villains' intros";
}

}  // namespace
}  // namespace game::testing
