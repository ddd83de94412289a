// Dialog records and the reader of dialog data files.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/entities/dialog_system/dialog_file_reader.h"
#include "game/entities/dialog_system/dialog_resource.h"
#include "game/entities/dialog_system/events/dialog_choice_event.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"

namespace game {
namespace {

// The stepping getters move the selection and return the new one, so the order of the calls
// matters. From 0, previous wraps to 2, next wraps to 0 and returns "a", the following next gives
// 1, and the current choice is then "b".
TEST(DialogRecords, ChoicesStepWithWrapAround) {
    DialogChoiceEvent event;
    for (const char* text : {"a", "b", "c"}) event.choices.push_back({text, {}});
    EXPECT_EQ(event.get_previous_choice_index(), 2);
    EXPECT_EQ(event.get_next_choice()->text, "a");
    EXPECT_EQ(event.get_next_choice_index(), 1);
    EXPECT_EQ(event.get_current_choice()->text, "b");
    // With a single answer both directions wrap back to index 0.
    DialogChoiceEvent single;
    single.choices.push_back({"only", {}});
    EXPECT_EQ(single.get_next_choice_index(), 0);
    EXPECT_EQ(single.get_previous_choice_index(), 0);
}

// The placeholders in text lines become the given names, while the question keeps "player". Were
// the events shared between the two records instead of copied, the authored first line would read
// "mekk" as well.
TEST(DialogRecords, SpeakersAreFilledInOnADeepCopyOfTextEventsOnly) {
    DialogResource authored;
    // The reference that add returns is to the stored event, so the speaker is set on the record's
    // own event.
    authored.add(DialogTextEvent{}).character = "player";
    authored.add(DialogTextEvent{}).character = "npc";
    DialogChoiceEvent question;
    question.character = "player";
    authored.add(std::move(question));

    const DialogResource copy = authored.with_speakers("mekk", "nubbet");
    EXPECT_EQ(static_cast<DialogTextEvent&>(*copy.events[0]).character, "mekk");
    EXPECT_EQ(static_cast<DialogTextEvent&>(*copy.events[1]).character, "nubbet");
    EXPECT_EQ(static_cast<DialogChoiceEvent&>(*copy.events[2]).character, "player");
    EXPECT_EQ(static_cast<DialogTextEvent&>(*authored.events[0]).character, "player");
    EXPECT_EQ(copy.events[2]->index, 2);
}

TEST(DialogFileReader, ReadsEveryFieldOfAWellFormedFile) {
    // The go_to of 2 points at an event listed after the question, so its range depends on the
    // whole list, not on the events read so far.
    const char* text = R"({
        "show_on_top": true,
        "events": [
            {"type": "text", "text": "HELLO", "character": "npc", "icon_texture": "sprites/x", "icon_size": 10},
            {"type": "choice", "text": "ASK", "character": "npc",
             "choices": [{"text": "YES", "go_to": 2}, {"text": "NO", "end": true}]},
            {"type": "text", "text": "BYE", "is_end_of_dialog": true}
        ]})";
    std::string error;
    const auto dialog = DialogFileReader::parse(text, &error);
    ASSERT_TRUE(dialog) << error;
    EXPECT_TRUE(dialog->show_on_top);
    ASSERT_EQ(dialog->events.size(), 3u);
    const auto& hello = static_cast<const DialogTextEvent&>(*dialog->events[0]);
    EXPECT_EQ(hello.text, "HELLO");
    EXPECT_EQ(hello.icon_size, 10);
    EXPECT_TRUE(hello.has_icon());
    const auto& ask = static_cast<const DialogChoiceEvent&>(*dialog->events[1]);
    ASSERT_EQ(ask.choices.size(), 2u);
    // The answer's go_to arrives as a callback; only its validity is checked here, it is not run.
    EXPECT_TRUE(ask.choices[0].callback.is_valid());
    // The file gives no index; it follows from the event's place in the list.
    EXPECT_EQ(ask.index, 1);
    EXPECT_TRUE(dialog->events[2]->is_end_of_dialog);
}

TEST(DialogFileReader, RefusesMalformedFilesNamingTheField) {
    struct Case {
        const char* name;
        std::string text;
        // A fragment that must occur in the message; the rest of the wording is free.
        const char* error;
    };
    // 10 << 20 is 10,485,760 letters, before the JSON around them. The shape is otherwise valid,
    // so the refusal has to come from the size.
    const std::string huge = R"({"events": [{"type": "text", "text": ")" + std::string(10 << 20, 'a') + "\"}]}";
    // Paths in the messages count from 0. The jump case holds one event, so the allowed range is 0
    // to 0 and a go_to of 5 falls outside. The bad UTF-8 case uses an ordinary literal, because a
    // raw string would keep \xff as four characters instead of one byte.
    const Case cases[] = {
        {"not JSON", "{", "not valid JSON"},
        {"not an object", "[]", "expected an object"},
        {"no events", "{}", "missing \"events\""},
        {"events not a list", R"({"events": 3})", "events: expected a list"},
        {"wrong type", R"({"events": [{"type": "text", "text": 5}]})", "events[0].text: expected a string"},
        {"unknown kind", R"({"events": [{"type": "song", "text": "A"}]})", "events[0].type: unknown event type \"song\""},
        {"missing text", R"({"events": [{"type": "text"}]})", "events[0]: missing \"text\""},
        {"unknown field", R"({"events": [{"type": "text", "text": "A", "colour": 1}]})", "unknown field \"colour\""},
        {"choice without answers", R"({"events": [{"type": "choice", "text": "Q", "choices": []}]})",
         "events[0].choices: a choice needs at least one answer"},
        {"answer without action", R"({"events": [{"type": "choice", "text": "Q", "choices": [{"text": "A"}]}]})",
         "events[0].choices[0]: an answer needs either"},
        {"jump outside the dialog",
         R"({"events": [{"type": "choice", "text": "Q", "choices": [{"text": "A", "go_to": 5}]}]})",
         "events[0].choices[0].go_to: must be between 0 and 0"},
        {"icon size out of range", R"({"events": [{"type": "text", "text": "A", "icon_size": -4}]})",
         "events[0].icon_size: must be between"},
        {"10 MB of text", huge, "larger than"},
        {"bad UTF-8", "{\"events\": [{\"type\": \"text\", \"text\": \"\xff\"}]}", "not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so an earlier message cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(DialogFileReader::parse(c.text, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(DialogFileReader, AMissingOrBrokenFileIsAWarningAndNoDialog) {
    engine::ScopedLogCapture log;
    EXPECT_FALSE(DialogFileReader::load("no_such_dialog"));
    const std::string path = std::string(MEKKANAUT_BINARY_DIR) + "/broken_dialog.json";
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs(R"({"events": [{"type": "text"}]})", file);
    // Closing flushes the buffered text, so the reader finds the whole file.
    fclose(file);
    EXPECT_FALSE(DialogFileReader::read_file(path));
    // The warning joins the file's name, the same field error that parse reports, and what it
    // means for the game.
    EXPECT_TRUE(log.has_warning("broken_dialog.json': events[0]: missing \"text\"; the game goes on without this dialog"));
}

}  // namespace
}  // namespace game
