// The dialog player on the whole game's services: opening, typing, paging, answers by keys,
// stick and pointer, blank lines, jumps, ends and the skip count.
#include "game/entities/dialog_system/dialog_system.h"

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/dialog_system/choice_button.h"
#include "game/entities/dialog_system/events/dialog_choice_event.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/dialog_system/text_with_portrait.h"
#include "game/global/achievement_manager.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game {
namespace {

DialogTextEvent line(std::string text, std::string character = "", bool end = false) {
    DialogTextEvent event;
    event.text = std::move(text);
    event.character = std::move(character);
    event.is_end_of_dialog = end;
    return event;
}

DialogChoice answer(std::string text, std::function<void()> hook) {
    return DialogChoice{std::move(text), DialogCallback(std::move(hook))};
}

class DialogSystemTest : public testing::GameFixture {
protected:
    void SetUp() override {
        start(false);
        dialogs = tree->root()->add_child(std::make_unique<DialogSystem>());
        bus = EventBus::instance();
        bus->dialog_finished.connect([this] { ++finished; });
    }

    void show(const DialogResource& dialog) {
        bus->show_dialog_with_portrait.emit(const_cast<DialogResource*>(&dialog));
    }
    // Opens the dialog and lets its opening frame pass.
    void open(const DialogResource& dialog) {
        show(dialog);
        run_frames(1);
    }
    // Opens the dialog with a label wide enough for every test text on one page, so timings
    // do not depend on the window's layout.
    void open_on_one_page(const DialogResource& dialog) {
        show(dialog);
        dialogs->dialog_node()->text_label->set_size({1000, 40});
        run_frames(1);
        ASSERT_EQ(dialogs->pages().size(), 1u);
    }
    void send(const engine::InputEvent& event) {
        input().parse_input_event(event);
        run_frames(1);
    }
    void confirm() {
        send(engine::InputEvent::make_action("jump", true));
        send(engine::InputEvent::make_action("jump", false));
    }
    // Confirms twice: the first shows the page whole, the second advances.
    void skip_and_confirm() {
        confirm();
        confirm();
    }
    std::string shown_text() const { return dialogs->dialog_node()->text_label->text(); }
    int shown_event() const { return dialogs->dialog() ? dialogs->index() : -1; }

    DialogSystem* dialogs = nullptr;
    EventBus* bus = nullptr;
    int finished = 0;
};

// The confirm of dialogs and cut-scenes: Enter and keypad Enter count, a repeat does not, and
// neither does a key pressed with Alt, Ctrl or GUI (Alt+Enter is the desktop's full screen).
TEST(DialogConfirm, EnterCountsUnlessRepeatedOrPressedWithADesktopModifier) {
    using engine::InputEvent;
    using engine::Key;
    auto command = [](Key key) {
        InputEvent event = InputEvent::make_key(key, key, true);
        event.command_modifier = true;
        return event;
    };
    const std::vector<std::tuple<const char*, InputEvent, bool>> cases = {
        {"Enter", InputEvent::make_key(Key::ENTER, Key::ENTER, true), true},
        {"keypad Enter", InputEvent::make_key(Key::KP_ENTER, Key::KP_ENTER, true), true},
        {"a repeat of Enter", InputEvent::make_key(Key::ENTER, Key::ENTER, true, true), false},
        {"Enter let go", InputEvent::make_key(Key::ENTER, Key::ENTER, false), false},
        {"Enter with a modifier", command(Key::ENTER), false},
        {"keypad Enter with a modifier", command(Key::KP_ENTER), false},
    };
    for (const auto& [what, event, confirms] : cases) EXPECT_EQ(DialogSystem::is_confirm_pressed(event), confirms) << what;
}

// A level's dialog system decodes the window's pictures when the level is built: the first
// dialog of a level used to decode the portrait sheet inside its frame (~1.5 ms, the worst step
// of the recorded level-1 run).
TEST_F(DialogSystemTest, TheWindowsPicturesAreDecodedWhenTheSystemIsBuiltNotAtTheFirstDialog) {
    const char* pictures[] = {DialogSystemTextWithPortrait::PORTRAIT_SHEET, DialogSystemTextWithPortrait::KEYBOARD_ICON,
                              DialogSystemTextWithPortrait::GAMEPAD_ICON};
    engine::Assets::clear_cache();
    for (const char* picture : pictures) ASSERT_FALSE(engine::Assets::is_cached(picture)) << picture;
    tree->root()->add_child(std::make_unique<DialogSystem>());
    for (const char* picture : pictures) EXPECT_TRUE(engine::Assets::is_cached(picture)) << picture;
}

TEST_F(DialogSystemTest, TakesItsSlotAndIsActiveFromTheRequestUntilTheWindowGoes) {
    EXPECT_EQ(ServiceLocator::dialog_system_instance(), dialogs);
    DialogResource dialog;
    dialog.add(line("Hello"));
    EXPECT_FALSE(dialogs->is_active());
    show(dialog);
    EXPECT_TRUE(dialogs->is_active());
    // The record loads one frame later; a confirm in that opening frame is ignored.
    EXPECT_EQ(dialogs->dialog(), nullptr);
    input().parse_input_event(engine::InputEvent::make_action("jump", true));
    run_frames(1);
    ASSERT_NE(dialogs->dialog(), nullptr);
    EXPECT_TRUE(dialogs->is_typing());
    EXPECT_EQ(shown_text(), "Hello");
    send(engine::InputEvent::make_action("jump", false));
    skip_and_confirm();
    EXPECT_FALSE(dialogs->is_active());
    EXPECT_EQ(finished, 0);
    run_seconds(0.1);
    EXPECT_EQ(finished, 1);
}

TEST_F(DialogSystemTest, TypesFortyCharactersASecondAndAConfirmShowsThePageWholeCountingASkip) {
    DialogResource dialog;
    dialog.add(line(std::string(80, 'a')));
    open_on_one_page(dialog);
    // The typing takes its first step in the frame the page appears: 120 frames in all.
    run_frames(118);
    EXPECT_TRUE(dialogs->is_typing());
    run_frames(1);
    EXPECT_FALSE(dialogs->is_typing());

    auto* achievements = AchievementManager::instance();
    for (int dialog_number = 0; dialog_number < 2; ++dialog_number) {
        SCOPED_TRACE(dialog_number);
        DialogResource three;
        for (int i = 0; i < 3; ++i) three.add(line(std::string(40, char('a' + i))));
        open(three);
        // Two skips in a dialog, then a third in the next: the count restarts with each dialog.
        const int skips = dialog_number == 0 ? 2 : 3;
        for (int i = 0; i < skips; ++i) {
            run_frames(10);
            confirm();
            EXPECT_EQ(dialogs->dialog_node()->text_label->visible_ratio(), 1.0);
            EXPECT_FALSE(dialogs->is_typing());
            confirm();
        }
        EXPECT_EQ(achievements->is_unlocked("skip_dialog"), dialog_number == 1);
    }
}

TEST_F(DialogSystemTest, BlankEventsAreSkippedAndEndMarksClose) {
    struct Case {
        const char* name;
        std::string blank_text;
        bool blank_ends;
        bool with_icon;
        int shown_after_first;  // -1: the dialog closed
    };
    const Case cases[] = {
        {"blank line", "   ", false, false, 2},
        {"left out by the language", DialogSystem::EMPTY_DIALOG_PAGE.data(), false, false, 2},
        {"blank line that ends", "", true, false, -1},
        {"blank text with an icon is shown", "", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogResource dialog;
        dialog.add(line("zero"));
        DialogTextEvent& blank = dialog.add(line(c.blank_text, "", c.blank_ends));
        if (c.with_icon) blank.icon_texture = "sprites/ui/dialog/dialog_window#choice_marker";
        dialog.add(line("two"));
        dialog.add(line("three", "", true));
        open(dialog);
        skip_and_confirm();
        EXPECT_EQ(shown_event(), c.shown_after_first);
        if (c.with_icon) {
            EXPECT_EQ(shown_text(), "[img=12]sprites/ui/dialog/dialog_window#choice_marker[/img]");
        }
        bus->dialog_end_dialog.emit();
        run_seconds(0.2);
    }
}

TEST_F(DialogSystemTest, JumpsEndsAndReplacementsSteerARunningDialog) {
    DialogResource dialog;
    for (const char* text : {"zero", "one", "two", "three"}) dialog.add(line(text));
    open(dialog);
    bus->dialog_go_to_index.emit(2);
    EXPECT_EQ(shown_text(), "two");
    // A jump past the end closes it.
    bus->dialog_go_to_index.emit(9);
    EXPECT_FALSE(dialogs->is_active());
    run_seconds(0.2);
    EXPECT_EQ(finished, 1);

    // A new dialog replaces a running one without its dialog_finished.
    open(dialog);
    DialogResource other;
    other.add(line("other"));
    open(other);
    EXPECT_EQ(shown_text(), "other");
    run_seconds(0.5);
    EXPECT_EQ(finished, 1);
    // Ended and then ended again: one dialog_finished.
    bus->dialog_end_dialog.emit();
    bus->dialog_end_dialog.emit();
    run_seconds(0.5);
    EXPECT_EQ(finished, 2);
    // Jumping with nothing loaded does nothing; a dialog ended in its opening frame never loads.
    bus->dialog_go_to_index.emit(1);
    show(dialog);
    bus->dialog_end_dialog.emit();
    run_seconds(0.5);
    EXPECT_EQ(dialogs->dialog(), nullptr);
    EXPECT_EQ(finished, 3);
    // A record without events opens for a frame and closes.
    open(DialogResource());
    EXPECT_FALSE(dialogs->is_active());
    run_seconds(0.2);
    EXPECT_EQ(finished, 4);
}

// The save phone's insurance dialog: the question at 0, the not-enough-coins line at 1 (end),
// the operator's two lines at 2 and 3 (3 ends).
TEST_F(DialogSystemTest, TheSavePhoneDialogPlaysThroughEveryAnswer) {
    struct Case {
        const char* name;
        bool enough_coins;
        bool say_no;
        std::vector<int> shown;  // the event shown after each confirm; -1 closed
    };
    const Case cases[] = {
        {"yes with coins", true, false, {2, 3, -1}},
        {"yes without coins", false, false, {1, -1}},
        {"no", true, true, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogResource dialog;
        DialogChoiceEvent question;
        question.text = "INSURANCE_QUESTION";
        question.character = "operator";
        const bool enough = c.enough_coins;
        question.choices.push_back(answer("YES_2", [this, enough] { bus->dialog_go_to_index.emit(enough ? 2 : 1); }));
        question.choices.push_back(answer("NO_2", [this] { bus->dialog_end_dialog.emit(); }));
        dialog.add(std::move(question));
        dialog.add(line("NOT_ENOUGH_COINS", "operator", true));
        dialog.add(line("OPERATOR_1", "operator"));
        dialog.add(line("OPERATOR_2", "operator", true));
        open(dialog);
        confirm();  // the question typed out; the answers show
        ASSERT_TRUE(dialogs->dialog_node()->choice_container->visible());
        EXPECT_EQ(dialogs->dialog_node()->choice_count(), 2);
        if (c.say_no) send(engine::InputEvent::make_action("right", true));
        EXPECT_EQ(dialogs->current_choice_index(), c.say_no ? 1 : 0);
        confirm();
        for (size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(shown_event(), c.shown[i]) << "after answer step " << i;
            if (shown_event() >= 0) skip_and_confirm();
        }
        EXPECT_FALSE(dialogs->dialog());
        run_seconds(0.2);
    }
}

TEST_F(DialogSystemTest, TheStickStepsOnceAPushAndMustBeReleasedFirst) {
    input().set_joy_connected(0, true, "pad");
    DialogResource dialog;
    DialogChoiceEvent question;
    question.text = "Q";
    for (const char* text : {"a", "b", "c"}) question.choices.push_back(answer(text, [] {}));
    dialog.add(std::move(question));
    open(dialog);
    confirm();  // typed out
    auto stick = [this](float y) { send(engine::InputEvent::make_joy_axis(0, engine::JoyAxis::LEFT_Y, y)); };
    struct Step {
        float y;
        int selected;
    };
    // 0.8 steps once and holds; 0.5 neither releases nor steps; below 0.3 releases; up steps back.
    for (const Step step : {Step{0.8f, 1}, Step{0.8f, 1}, Step{0.5f, 1}, Step{0.8f, 1}, Step{0.2f, 1},
                            Step{0.8f, 2}, Step{0.0f, 2}, Step{-0.9f, 1}, Step{0.0f, 1}, Step{0.6f, 1}}) {
        SCOPED_TRACE(step.y);
        stick(step.y);
        EXPECT_EQ(dialogs->current_choice_index(), step.selected);
    }
}

TEST_F(DialogSystemTest, EveryChangeOfTheAnswerPlaysTheCursorSound) {
    ASSERT_NE(dialogs->cursor_sound, nullptr);
    DialogResource dialog;
    DialogChoiceEvent question;
    question.text = "Q";
    for (const char* text : {"a", "b"}) question.choices.push_back(answer(text, [] {}));
    dialog.add(std::move(question));
    open(dialog);
    confirm();  // typed out
    const auto cursor_sounds_playing = [this] {
        int count = 0;
        for (const engine::AudioStreamPlayer* player : AudioManager::get().audio_players()) {
            count += player->is_playing() && player->stream() == dialogs->cursor_sound ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(cursor_sounds_playing(), 0);
    for (const char* action : {"right", "left"}) {
        SCOPED_TRACE(action);
        send(engine::InputEvent::make_action(action, true));
        send(engine::InputEvent::make_action(action, false));
        EXPECT_GE(cursor_sounds_playing(), 1);
        run_seconds(0.5);
        EXPECT_EQ(cursor_sounds_playing(), 0) << "the click is short";
    }
}

TEST_F(DialogSystemTest, PointerHoverSelectsAnswersOnlyWithMouseControlsOn) {
    DialogResource dialog;
    DialogChoiceEvent question;
    question.text = "Q";
    bool picked_second = false;
    question.choices.push_back(answer("first", [] {}));
    question.choices.push_back(answer("second", [&] { picked_second = true; }));
    dialog.add(std::move(question));
    open(dialog);
    confirm();
    const auto rows = dialogs->dialog_node()->choice_container->get_children();
    auto* second = dynamic_cast<ChoiceButton*>(rows.back());
    ASSERT_NE(second, nullptr);
    const engine::Vec2 over_second = second->get_global_rect().center();
    // Past the guard that ignores the mouse just after the window gets focus.
    run_seconds(1.0);

    Global::instance()->mouse_controls_enabled = false;
    send(engine::InputEvent::make_mouse_motion(over_second, {}));
    EXPECT_EQ(dialogs->current_choice_index(), 0);
    Global::instance()->mouse_controls_enabled = true;
    send(engine::InputEvent::make_mouse_motion(over_second, {}));
    EXPECT_EQ(dialogs->current_choice_index(), 1);
    EXPECT_TRUE(second->is_selected());
    send(engine::InputEvent::make_key(engine::Key::ENTER, engine::Key::ENTER, true));
    EXPECT_TRUE(picked_second);
}

TEST_F(DialogSystemTest, ThePortraitGoesStillAfterThreeTalkLoops) {
    // The talking animations loop every 0.5 s (4 frames at 8 a second).
    struct Case {
        size_t length;  // typed at 40 a second
        double still_after_sec;
    };
    for (const Case c : {Case{16, 1.5}, Case{120, 3.0}}) {
        SCOPED_TRACE(c.length);
        DialogResource dialog;
        dialog.add(line(std::string(c.length, 'a'), "tolvin"));
        open_on_one_page(dialog);
        engine::AnimatedSprite2D* portrait = dialogs->dialog_node()->portrait_sprite;
        EXPECT_TRUE(portrait->visible());
        EXPECT_EQ(portrait->animation(), "tolvin");
        run_seconds(c.still_after_sec - 0.05);
        EXPECT_EQ(portrait->animation(), "tolvin");
        run_seconds(0.1);
        EXPECT_EQ(portrait->animation(), "tolvin_idle");
        bus->dialog_end_dialog.emit();
        run_seconds(0.2);
    }
}

TEST_F(DialogSystemTest, ShowOnTopPlacesTheWindowAtTheTopOfTheScreen) {
    DialogResource dialog;
    dialog.show_on_top = true;
    dialog.add(line("top"));
    open(dialog);
    const engine::Rect2 rect = dialogs->dialog_node()->get_global_rect();
    EXPECT_EQ(rect.position.y, 3);
    EXPECT_EQ(rect.position.y + rect.size.y, 38);
}

TEST_F(DialogSystemTest, AnswerAndLineHooksRunOnceTypedAndStaleHooksAreSkipped) {
    int typed = 0;
    DialogResource dialog;
    DialogTextEvent& first = dialog.add(line("hook"));
    first.callback = DialogCallback([&] { ++typed; });
    auto owner = std::make_unique<engine::Node>("Owner");
    DialogTextEvent& second = dialog.add(line("stale"));
    second.callback = DialogCallback(owner.get(), [&] { ++typed; });
    owner.reset();
    open(dialog);
    run_seconds(0.2);
    EXPECT_EQ(typed, 1);
    confirm();
    run_seconds(0.5);
    EXPECT_EQ(typed, 1);
}

TEST_F(DialogSystemTest, ACharacterWithNoPortraitAnimationIsNamedEscapedInTheWarning) {
    // The character's name comes from a dialog file; a terminal would obey its raw bytes.
    DialogResource dialog;
    dialog.add(line("Hello", "\x1b]0;owned\x07"));
    engine::ScopedLogCapture log;
    open(dialog);
    EXPECT_TRUE(log.has_warning("no animation '\\x1b]0;owned\\x07'")) << ::testing::PrintToString(log.warnings());
    for (const std::string& warning : log.warnings()) EXPECT_EQ(warning.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace game
