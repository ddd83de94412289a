// The dialog window in a running level, as the player sees it: dialog files played in the
// test level in several languages. MEKKANAUT_DIALOG_SHOTS=<folder> keeps the pictures.
#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "engine/input/input_binding.h"
#include "engine/input/input_device_service.h"
#include "engine/input/input_event.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/sprite_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/dialog_system/dialog_file_reader.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/dialog_system/text_with_portrait.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// Each test starts the game in the test level, hands a dialog to the dialog system through the
// event bus, and drives it with input events while frames are run by hand. What happened is read
// back from the dialog system's index and flags and from rendered canvases.
class DialogWindowTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        SceneManager::instance()->load_level("test_level");
        // Runs frames until the player is there, 600 at most, so a level that does not come up
        // ends in the assertion below and not in an endless loop.
        for (int i = 0; i < 600 && !ServiceLocator::player_instance(); ++i) run_frames(1);
        ASSERT_NE(ServiceLocator::dialog_system_instance(), nullptr);
    }

    // One full press of "jump": down for a frame, then up for a frame. The release matters, since
    // without it the next call would send a second press of an action that is still held.
    void confirm() {
        for (bool pressed : {true, false}) {
            input().parse_input_event(engine::InputEvent::make_action("jump", pressed));
            run_frames(1);
        }
    }

    // The canvas now; kept as <folder>/dialog_<name>.png when pictures are asked for.
    engine::Canvas shoot(const std::string& name) {
        engine::Canvas canvas;
        // Renders the tree as it stands without running a frame, so taking a picture does not move
        // the dialog on. Pictures are named after `name`, and a repeated name would write to the
        // same path.
        engine::Renderer().render(*tree, canvas);
        if (const char* folder = std::getenv("MEKKANAUT_DIALOG_SHOTS")) canvas.save_png(std::string(folder) + "/dialog_" + name + ".png");
        return canvas;
    }

};

TEST_F(DialogWindowTest, ADialogFilePlaysItsPagesAndQuestionInEachLanguage) {
    const std::optional<DialogResource> guide = DialogFileReader::load("test_level_guide");
    ASSERT_TRUE(guide);
    DialogSystem* dialogs = ServiceLocator::dialog_system_instance();
    struct Case {
        const char* name;
        Global::Language language;
    };
    for (const Case c : {Case{"en", Global::Language::ENG}, Case{"ja", Global::Language::JA},
                         Case{"ru", Global::Language::RU}, Case{"de", Global::Language::DE}}) {
        SCOPED_TRACE(c.name);
        Global::instance()->set_language(c.language);
        // Filled in anew for each language from the one loaded guide, which stays unchanged.
        const DialogResource dialog = guide->with_speakers("tolvin", "npc");
        // The signal takes a non-const pointer, hence the cast. `dialog` is a local of this pass
        // and stays in scope until the check at the end of the pass that the dialog has closed.
        EventBus::instance()->show_dialog_with_portrait.emit(const_cast<DialogResource*>(&dialog));
        // Long enough for the first page to be typed out, so the pixel count below is taken on a
        // finished page.
        run_seconds(5.0);
        ASSERT_NE(dialogs->dialog(), nullptr);
        EXPECT_FALSE(dialogs->is_typing());
        const engine::Rect2 text_box = dialogs->dialog_node()->text_label->get_global_rect();
        EXPECT_GT(text_pixels(shoot(std::string(c.name) + "_page"), text_box), 40);
        // Page by page through the two lines to the question and its answers.
        int pages_shown = 1;
        // The index counts events: 0 and 1 are the two lines, 2 is the question. A confirm may
        // only turn a page and leave the index as it was, so the loop watches the index and not
        // the number of presses. The cap of 20 pages makes a stuck dialog fail below instead of
        // looping forever.
        while (dialogs->index() < 2 && pages_shown < 20) {
            confirm();
            run_seconds(4.0);
            ++pages_shown;
        }
        // `pages_shown` starts at 1 and grows with each confirm, the last of which brings up the
        // question. Three confirms leave it at 4, and 4 - 1 = 3 pages came before the question.
        // With only two lines, three pages mean that at least one line was split.
        EXPECT_GE(pages_shown - 1, 3) << "pages before the question";
        ASSERT_EQ(dialogs->index(), 2);
        EXPECT_TRUE(dialogs->dialog_node()->choice_container->visible());
        shoot(std::string(c.name) + "_choice");
        // Moves the selection to the other answer. "right" is held while the picture is taken and
        // released before the confirm, so the two actions do not overlap.
        input().parse_input_event(engine::InputEvent::make_action("right", true));
        run_frames(1);
        shoot(std::string(c.name) + "_choice_no");
        input().parse_input_event(engine::InputEvent::make_action("right", false));
        confirm();
        // The index goes from 2 to 4, so this answer jumps over event 3 instead of taking the next
        // event in order.
        EXPECT_EQ(dialogs->index(), 4);
        run_seconds(2.0);
        confirm();
        run_seconds(0.5);
        EXPECT_FALSE(dialogs->is_active());
    }
}

// The villains' intros as their fights play them (the hero always in the suit): every line is
// shown, with its text drawn and its speaker's portrait visible, and the dialog closes after
// the last, in a script of each kind of the game's fonts.
TEST_F(DialogWindowTest, TheVillainsIntrosShowEveryLineWithItsSpeakersPortrait) {
    DialogSystem* dialogs = ServiceLocator::dialog_system_instance();
    for (const char* file : {"arcwright_intro", "grimshank_intro"}) {
        const std::optional<DialogResource> intro = DialogFileReader::load(file);
        ASSERT_TRUE(intro) << file;
        for (const auto& [locale, language] : {std::pair{"ru", Global::Language::RU}, std::pair{"ja", Global::Language::JA},
                                               std::pair{"ko", Global::Language::KO}}) {
            SCOPED_TRACE(std::string(file) + " " + locale);
            Global::instance()->set_language(language);
            const DialogResource dialog = intro->with_speakers("mekk", "npc");
            EventBus::instance()->show_dialog_with_portrait.emit(const_cast<DialogResource*>(&dialog));
            run_frames(2);
            // The outer loop goes by line and the inner one by page. The inner loop ends when a
            // confirm moves the index on or closes the dialog, so the number of pages may differ
            // between languages.
            for (size_t line = 0; line < dialog.events.size(); ++line) {
                ASSERT_TRUE(dialogs->is_active());
                // Catches both directions: a confirm that jumped two lines leaves the index too
                // high, and a line of more than 8 pages leaves it too low.
                ASSERT_EQ(dialogs->index(), int(line)) << "a line was skipped";
                // The cast is unchecked and relies on these intros holding text events only; a
                // question in one of them would need a branch of its own here.
                const std::string& speaker = static_cast<const DialogTextEvent&>(*dialog.events[line]).character;
                // Through every page of the line; the portrait plays the speaker's animations.
                for (int page = 0; page < 8 && dialogs->is_active() && dialogs->index() == int(line); ++page) {
                    run_seconds(4.0);
                    DialogSystemTextWithPortrait* window = dialogs->dialog_node();
                    ASSERT_NE(window, nullptr);
                    // Taken before the confirm, while the page is still up. File, locale, line and
                    // page together give each picture its own name.
                    const engine::Canvas canvas = shoot(fmt::format("{}_{}_{}_{}", file, locale, line, page));
                    EXPECT_TRUE(window->portrait_sprite->visible());
                    // Only the start of the animation's name is compared, so any animation of the
                    // right speaker passes.
                    EXPECT_TRUE(window->portrait_sprite->animation().starts_with(speaker))
                        << window->portrait_sprite->animation() << " for " << speaker;
                    EXPECT_GT(text_pixels(canvas, window->text_label->get_global_rect()), 40);
                    confirm();
                }
            }
            run_seconds(0.5);
            EXPECT_FALSE(dialogs->is_active()) << "the dialog goes on after its last line";
        }
    }
}

// The confirm icon for each binding of "jump" (the default Space, the widest key icon, a
// gamepad button and stick) lies inside the window's frame and clear of the text box.
TEST_F(DialogWindowTest, TheConfirmIconFitsInsideTheFrameBesideTheText) {
    use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
    const std::optional<DialogResource> guide = DialogFileReader::load("test_level_guide");
    ASSERT_TRUE(guide);
    const DialogResource dialog = guide->with_speakers("tolvin", "npc");
    EventBus::instance()->show_dialog_with_portrait.emit(const_cast<DialogResource*>(&dialog));
    run_frames(2);
    // Fetched once for all four cases: none of them presses "jump", so the dialog stays on its
    // first page and the window stays the same.
    DialogSystemTextWithPortrait* window = ServiceLocator::dialog_system_instance()->dialog_node();
    ASSERT_NE(window, nullptr);
    engine::InputDeviceService& devices = tree->input_devices();
    struct Case {
        const char* name;
        engine::InputBinding binding;
    };
    // The order matters: the keyboard cases come first, because the pad cases make the gamepad the
    // device in use and nothing here switches back. A keyboard case after them would fail the
    // `is_gamepad` check.
    for (const Case& c : {Case{"space", engine::InputBinding::physical(engine::Key::SPACE)},
                          Case{"numpad enter", engine::InputBinding::physical(engine::Key::KP_ENTER)},
                          Case{"pad a", engine::InputBinding::button(engine::JoyButton::A)},
                          Case{"left stick", engine::InputBinding::button(engine::JoyButton::LEFT_STICK)}}) {
        SCOPED_TRACE(c.name);
        const bool pad = c.binding.side() == engine::BindingSide::GAMEPAD;
        // Replaces slot 0 on the binding's own side only, so the pad cases leave the last keyboard
        // binding in place. Which of the two the icon shows then depends on the device in use.
        ASSERT_TRUE(devices.replace_binding("jump", c.binding.side(), 0, c.binding));
        if (pad) {
            // A push of the right stick makes the gamepad the device in use.
            input().set_joy_connected(0, true, "pad");
            input().parse_input_event(engine::InputEvent::make_joy_axis(0, engine::JoyAxis::RIGHT_X, 0.9f));
            run_frames(1);
            // Back to rest, so the stick is not left pushed and the next pad case starts with a
            // fresh push.
            input().parse_input_event(engine::InputEvent::make_joy_axis(0, engine::JoyAxis::RIGHT_X, 0.0f));
        }
        run_frames(1);
        ASSERT_EQ(devices.is_gamepad(), pad);
        const engine::Sprite2D& icon = *window->button_sprite;
        ASSERT_TRUE(icon.texture().is_valid());
        // The size on screen is the texture's size times the sprite's scale: a 32 px texture at
        // scale 0.5 would cover 16 px. The rectangle below takes the sprite's position as its top
        // left corner, relative to the window.
        const engine::Vec2 drawn_size = engine::Vec2(icon.texture().size()) * icon.scale();
        const engine::Rect2 drawn{window->global_position() + icon.position(), drawn_size};
        const engine::Rect2 window_rect = window->get_global_rect();
        // The window less a 1 px border on each side, which is why the size shrinks by 2: a 100x40
        // window at (10, 10) would leave 98x38 at (11, 11). An icon touching the outermost pixels
        // therefore fails.
        const engine::Rect2 inside{window_rect.position + engine::Vec2(1, 1), window_rect.size - engine::Vec2(2, 2)};
        EXPECT_TRUE(inside.encloses(drawn)) << "the icon at " << drawn.position.x << "," << drawn.position.y << " size "
                                            << drawn.size.x << "x" << drawn.size.y << " leaves the frame";
        EXPECT_FALSE(window->text_label->get_global_rect().intersects(drawn)) << "the icon covers the text box";
        shoot(std::string("icon_") + c.name);
    }
}

}  // namespace
}  // namespace game::testing
