// The upgrades panel and the upgrade notice in a level's HUD: slots filled from the player
// record, navigation by keys, stick and mouse over started upgrades only, the description typed
// while the game is paused, the music quieted while open, and the notice of each part.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/io/translation_server.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/dialog_system/update_informer.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/level_ui/update.h"
#include "game/entities/gui/level_ui/updates_menu.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/input_manager.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::InputEvent;
using engine::JoyAxis;
using Type = Global::UpgradeType;

// Loads a real level, so the panel and the notice are the ones in its HUD. Tests collect parts
// through Global and read the result from the widgets.
class UpdatesMenuTest : public GameFixture {
protected:
    UpdatesMenuTest() {
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
    }
    // The order matters: the language is set before the level loads, as some tests compare English
    // texts, and the HUD is looked up only once loading is over.
    void SetUp() override {
        start();
        run_frames(1);
        Global::get().set_language(Global::Language::ENG);
        SceneManager::get().load_level("test_level");
        ASSERT_TRUE(run_until([] { return !SceneManager::get().is_loading; }));
        gui = ServiceLocator::instance()->GUIInstance.get();
        ASSERT_NE(gui, nullptr);
        panel = gui->updates_menu;
        notice = gui->update_informer;
        run_seconds(0.6);
    }
    // The second argument starts at 100 in every call, so two calls for one type repeat it. The
    // count still rises: 2 parts and then 1 give 3/3.
    void collect(Type type, int parts) {
        for (int i = 0; i < parts; ++i) Global::get().set_update_player_data(type, 100 + i);
    }
    void send(const InputEvent& event) {
        input().parse_input_event(event);
        run_frames(1);
    }
    // Sends the action itself and not a key, so these tests don't depend on which key is bound to
    // it.
    void press(const char* action) {
        send(InputEvent::make_action(action, true));
        send(InputEvent::make_action(action, false));
    }
    // Call it only while the panel is open: a closed panel has no selected slot, and the null
    // pointer would be followed here.
    Type selected() const { return panel->selected_update()->upgrade_type; }
    // Returns null for a type without a slot. The tests use the result unchecked, so ask only for
    // types the panel has.
    Update* slot(Type type) const {
        for (Update* candidate : panel->updates_list) {
            if (candidate->upgrade_type == type) return candidate;
        }
        return nullptr;
    }

    // Borrowed from the running game and set again by SetUp() for each test.
    GUI* gui = nullptr;
    UpdatesMenu* panel = nullptr;
    UpdateInformer* notice = nullptr;
};

// The laser is selectable without collecting any part. As the only candidate it is its own
// neighbour on both sides.
TEST_F(UpdatesMenuTest, WithOnlyTheLaserEveryStepStaysOnTheLaser) {
    gui->toggle_updates_menu();
    ASSERT_TRUE(panel->is_shown());
    EXPECT_EQ(selected(), Type::LASER);
    press("right");
    EXPECT_EQ(selected(), Type::LASER);
    press("left");
    EXPECT_EQ(selected(), Type::LASER);
    EXPECT_TRUE(slot(Type::LASER)->arrow->visible());
}

TEST_F(UpdatesMenuTest, ThreeBombPartsShowACompleteSlotAndNavigationSkipsUnstartedUpgrades) {
    // Collected before the panel opens, which gives one complete upgrade (3/3) and one started
    // (1/3). MISSILE stays without parts.
    collect(Type::BOMB, 3);
    collect(Type::FLY, 1);
    gui->toggle_updates_menu();
    EXPECT_TRUE(slot(Type::BOMB)->icon->visible()) << "three parts: the complete picture";
    EXPECT_EQ(slot(Type::BOMB)->label->text(), "3/3");
    EXPECT_FALSE(slot(Type::FLY)->icon->visible());
    EXPECT_TRUE(slot(Type::FLY)->not_ready_icon->visible());
    EXPECT_EQ(slot(Type::FLY)->label->text(), "1/3");
    EXPECT_FALSE(slot(Type::MISSILE)->label->visible()) << "no part: the scene's own look";
    EXPECT_FALSE(slot(Type::LASER)->label->visible()) << "the laser shows no count";

    // The input is a function because one step isn't always one event: a held stick is just ten
    // frames with no event at all.
    struct Step {
        const char* what;
        std::function<void()> input;
        Type expected;
    };
    // Sends both axes each time, X first, so every call leaves the stick in a fully known
    // position.
    const auto stick = [this](float x, float y) {
        send(InputEvent::make_joy_axis(0, JoyAxis::LEFT_X, x));
        send(InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, y));
    };
    // The round is LASER, BOMB, FLY; right and down go forward, left and up go back. Coming back
    // to 0.5 is not a release, so the second push to 1.0 does nothing, while 0.1 is one. Up then
    // goes from LASER back to FLY, and down returns to LASER. Each step starts where the last one
    // ended.
    const Step steps[] = {
        {"right", [&] { press("right"); }, Type::BOMB},
        {"right skips the unstarted ones", [&] { press("right"); }, Type::FLY},
        {"right wraps", [&] { press("right"); }, Type::LASER},
        {"left wraps back", [&] { press("left"); }, Type::FLY},
        {"stick full right", [&] { stick(1.0f, 0.0f); }, Type::LASER},
        {"stick held", [&] { run_frames(10); }, Type::LASER},
        {"stick back to 0.5", [&] { stick(0.5f, 0.0f); }, Type::LASER},
        {"stick out again without a release", [&] { stick(1.0f, 0.0f); }, Type::LASER},
        {"stick released", [&] { stick(0.1f, 0.0f); }, Type::LASER},
        {"stick up", [&] { stick(0.0f, -0.9f); }, Type::FLY},
        {"stick released and down", [&] { stick(0.0f, 0.0f); stick(0.0f, 0.8f); }, Type::LASER},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.input();
        EXPECT_EQ(selected(), step.expected);
        // Checks every slot, so an arrow left behind on the previous one is caught too.
        for (Update* each : panel->updates_list) EXPECT_EQ(each->arrow->visible(), each->upgrade_type == step.expected);
    }
    // Puts the stick at rest, so what follows is the mouse's work alone.
    stick(0.0f, 0.0f);

    run_seconds(0.3);  // past the guard that swallows the mouse just after the window took the focus
    const auto point_at = [this](Type type) {
        const engine::Rect2 rect = slot(type)->get_screen_rect();
        send(InputEvent::make_mouse_motion(rect.position + rect.size / 2, {1, 0}));
    };
    // LASER is still selected from the last stick step, so an ignored slot leaves it unchanged.
    point_at(Type::MISSILE);
    EXPECT_EQ(selected(), Type::LASER) << "a slot without parts is not selected";
    point_at(Type::BOMB);
    EXPECT_EQ(selected(), Type::BOMB);
}

TEST_F(UpdatesMenuTest, TheDescriptionTypesWhilePausedAndTheMusicIsQuietWhileOpen) {
    collect(Type::BOMB, 2);
    gui->toggle_updates_menu();
    ASSERT_TRUE(tree->paused());
    EXPECT_FALSE(panel->music_token().empty()) << "the music is lowered";
    press("right");
    ASSERT_EQ(selected(), Type::BOMB);
    EXPECT_EQ(panel->update_description->text(), engine::tr("UPGRADE_DESC_BOMB"));
    EXPECT_EQ(panel->update_stats->text(), "Fire rate: 2      Damage: 3");
    // The text is set whole at once and only its visible part grows. Half of it after 0.25 s means
    // about 0.5 s for all, so 0.3 s more (0.55 s) is past the end. The tolerance is there because
    // the ratio moves a whole character at a time.
    run_seconds(0.25);
    EXPECT_NEAR(panel->update_description->visible_ratio(), 0.5, 0.08) << "typing runs while paused (whole characters)";
    run_seconds(0.3);
    EXPECT_DOUBLE_EQ(panel->update_description->visible_ratio(), 1.0);
    // Closing must undo what opening did: the token is given up and the selection cleared.
    gui->toggle_updates_menu();
    EXPECT_TRUE(panel->music_token().empty()) << "the music request given back";
    EXPECT_EQ(panel->selected_update(), nullptr);
}

TEST_F(UpdatesMenuTest, TheFlyDescriptionNamesTheCurrentFlyControl) {
    collect(Type::FLY, 1);
    const InputManager::BindText fly = ServiceLocator::input_manager_instance()->get_action_bind_text("fly");
    // Both names must have text, since searching for an empty string succeeds in any description
    // and would prove nothing.
    ASSERT_FALSE(fly.keyboard.empty());
    ASSERT_FALSE(fly.gamepad.empty());
    const std::string keyboard_text = UpdatesMenu::description_text(*slot(Type::FLY));
    EXPECT_NE(keyboard_text.find(fly.keyboard), std::string::npos) << keyboard_text;
    EXPECT_EQ(keyboard_text.find("{key}"), std::string::npos);
    // Switches the device by the flag alone. The text is built anew by each call, so the same slot
    // now names the gamepad control.
    ServiceLocator::input_manager_instance()->is_gamepad = true;
    const std::string pad_text = UpdatesMenu::description_text(*slot(Type::FLY));
    EXPECT_NE(pad_text.find(fly.gamepad), std::string::npos) << pad_text;
}

TEST(UpgradeNoticeText, PartsAndCompletedUpgradesByType) {
    struct Case {
        Type type;
        int count;
        bool done;
        const char* animation;
        const char* icon_text;
        const char* name_key;  // null: the part text; "": the available text alone
    };
    // A finished upgrade adds "_complete" to its animation name: "missile" becomes
    // "missile_complete". LASER has no name of its own, which leaves "_complete" alone. ENERGYGUN
    // uses "machinegun", while MACHINEGUN gives an empty name.
    const Case cases[] = {
        {Type::MISSILE, 2, false, "missile", "2/3", nullptr},
        {Type::MISSILE, 3, true, "missile_complete", "3/3", "MISSILES"},
        {Type::ENERGYGUN, 1, false, "machinegun", "1/3", nullptr},
        {Type::ENERGYGUN, 3, true, "machinegun_complete", "3/3", "ENERGY_GUN_NAME"},
        {Type::STEELWHEEL, 3, true, "steelwheel_complete", "3/3", "STEEL_WHEEL"},
        {Type::LASER, 3, true, "_complete", "3/3", ""},
        {Type::MACHINEGUN, 1, false, "", "1/3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        const UpdateInformer::Notice notice = UpdateInformer::notice_for(c.type, c.count, 3, c.done);
        EXPECT_EQ(notice.animation, c.animation);
        EXPECT_EQ(notice.icon_text, c.icon_text);
        const std::string expected = !c.name_key ? engine::tr("UPGRADE_PART_COLLECTED")
                                                 : engine::tr("UPGRADE_AVAILABLE") + (*c.name_key ? engine::tr(c.name_key) : "");
        EXPECT_EQ(notice.message, expected);
    }
}

TEST_F(UpdatesMenuTest, EachNoticeStaysItsOwnFourSecondsAndThePanelHidesIt) {
    // The notice is up as soon as the part is recorded; no frame runs between the two.
    collect(Type::MISSILE, 2);
    ASSERT_TRUE(notice->visible());
    EXPECT_EQ(notice->icon_text_label->text(), "2/3");
    EXPECT_EQ(notice->text_label->text(), "Upgrade part found");
    run_seconds(1.0);
    collect(Type::MISSILE, 1);
    EXPECT_EQ(notice->icon_text_label->text(), "3/3");
    EXPECT_EQ(notice->text_label->text(), "Now available: missiles");
    // A timer left over from the first notice would have run out at 4.0 s and hidden the second
    // one early. The second notice starts its own four seconds at 1.0 s.
    run_seconds(3.5);
    EXPECT_TRUE(notice->visible()) << "4.5 s after the first, 3.5 s after the second";
    // 3.5 s plus 0.6 s makes 4.1 s since the second notice. The last part passes with the tree
    // paused, so a timer that stops during a pause would leave the notice up.
    tree->set_paused(true);
    run_seconds(0.6);
    EXPECT_FALSE(notice->visible()) << "4 s after the second, counted while paused too";
    // Unpaused again first, because the panel opened below pauses the tree itself.
    tree->set_paused(false);

    collect(Type::BOMB, 1);
    ASSERT_TRUE(notice->visible());
    gui->toggle_updates_menu();
    EXPECT_FALSE(notice->visible()) << "opening the panel hides the notice";
    gui->toggle_updates_menu();
}

}  // namespace
}  // namespace game::testing
