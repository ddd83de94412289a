// The one-line text field as a player types into it: typed characters at the caret, editing
// keys, the length limit in code points, Enter submitting, and everything else passing by.
#include "engine/ui/line_edit.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas_layer.h"

namespace engine {
namespace {

// Records the events that got past the field.
class Bystander : public Node {
public:
    // The node has to ask for unhandled input here, or the record could stay empty for the wrong
    // reason.
    Bystander() : Node("Bystander") { set_process_unhandled_input(true); }
    std::vector<InputEvent> seen;

protected:
    void _unhandled_input(const InputEvent& event) override { seen.push_back(event); }
};

class LineEditTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so text, focus and records never carry over.
    // The field starts without focus; tests that type call grab_focus() themselves.
    void SetUp() override {
        bystander = tree.root()->create_child<Bystander>();
        auto* layer = tree.root()->create_child<CanvasLayer>("Layer");
        field = layer->create_child<LineEdit>("Field");
        field->set_rect({{0, 0}, {100, 16}});
        field->text_submitted.connect(field, [this](const std::string& text) { submitted.push_back(text); });
        tree.initialize();
    }
    // Sends the whole string as one text event, however long it is, which matters when events are
    // counted.
    void type(const std::string& text) { tree.push_input(InputEvent::make_text(text)); }
    // A press and a release are two events, so each key adds two to the bystander's record when
    // the field lets it by. No text event comes with them.
    void key(Key k) {
        tree.push_input(InputEvent::make_key(k, k, true));
        tree.push_input(InputEvent::make_key(k, k, false));
    }

    // The tree holds the nodes; the two pointers below merely point into it.
    SceneTree tree;
    Bystander* bystander = nullptr;
    LineEdit* field = nullptr;
    std::vector<std::string> submitted;
};

TEST_F(LineEditTest, WithoutFocusNothingIsTypedAndEverythingPassesOn) {
    type("abc");
    key(Key::ENTER);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(submitted.empty());
    // One text event for "abc", then Enter down and Enter up.
    EXPECT_EQ(bystander->seen.size(), 3u);
}

TEST_F(LineEditTest, TypingAndEditingKeysWorkOnCodePointsAtTheCaret) {
    field->grab_focus();
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* text;
        int caret;
    };
    // The steps build on each other: each starts from the text and caret the previous one left, so
    // their order matters. Carets count code points, not bytes: "Жук" is six bytes in UTF-8 but
    // ends at 3. Backspace removes the character before the caret and moves it back from 2 to 1,
    // while delete removes the one after it and leaves the caret at 1. At either end of the text
    // the keys change nothing.
    const Step steps[] = {
        {"typing", [&] { type("Жук"); }, "Жук", 3},
        {"left twice", [&] { key(Key::LEFT); key(Key::LEFT); }, "Жук", 1},
        {"typing in the middle", [&] { type("中"); }, "Ж中ук", 2},
        {"backspace", [&] { key(Key::BACKSPACE); }, "Жук", 1},
        {"delete", [&] { key(Key::DELETE); }, "Жк", 1},
        {"home and backspace", [&] { key(Key::HOME); key(Key::BACKSPACE); }, "Жк", 0},
        {"end", [&] { key(Key::END); }, "Жк", 2},
        {"right at the end", [&] { key(Key::RIGHT); }, "Жк", 2},
        {"control characters are dropped", [&] { type("a\tb\x7f\n"); }, "Жкab", 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(field->text(), step.text);
        EXPECT_EQ(field->caret_column(), step.caret);
    }
    // This covers key releases too, and keys that had no effect, such as backspace at the start.
    EXPECT_TRUE(bystander->seen.empty()) << "the field's own events go no further";
}

TEST_F(LineEditTest, TheLimitCountsCodePointsAndCutsTextSetFromOutside) {
    field->max_length = 4;
    field->grab_focus();
    // Eight characters arrive in one event and the first four are kept: the event is cut to the
    // free room, not refused as a whole. In bytes those four are already 12, so a byte limit would
    // fail here.
    type("日本語のテキスト");
    EXPECT_EQ(field->text(), "日本語の");
    type("x");
    EXPECT_EQ(field->text(), "日本語の") << "a full field takes nothing more";
    // set_text() obeys max_length as well, replacing the old text and keeping the first four
    // characters.
    field->set_text("abcdefgh");
    EXPECT_EQ(field->text(), "abcd");
    EXPECT_EQ(field->caret_column(), 4) << "the caret after the last character";
}

TEST_F(LineEditTest, EnterSubmitsAndEscapeAndOtherKeysPassToTheGame) {
    field->grab_focus();
    type("Nick");
    // The keypad's Enter submits as well, and the text stays in the field afterwards, as the last
    // check shows.
    key(Key::KP_ENTER);
    ASSERT_EQ(submitted, std::vector<std::string>{"Nick"});
    key(Key::ESCAPE);
    key(Key::A);
    // Four events are two keys, down and up; the typed text and the keypad Enter are not among
    // them. The A key adds no letter, because characters arrive only through text events.
    ASSERT_EQ(bystander->seen.size(), 4u) << "Escape and a letter key (down and up) reach the game";
    EXPECT_EQ(bystander->seen[0].physical_key, Key::ESCAPE);
    // Once focus is gone, typed text no longer changes the field.
    field->release_focus();
    type("z");
    EXPECT_EQ(field->text(), "Nick");
}

}  // namespace
}  // namespace engine
