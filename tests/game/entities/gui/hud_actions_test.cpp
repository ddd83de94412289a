// When the HUD takes the "updates_menu" press: never while something else holds the screen
// or the game (a load, its opening fade, a cut-scene, another pause) nor for the gamepad's win
// shortcut, which is bound to the same Back button. And its letterbox bars around scripted scenes.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/input_device_service.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/control.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::InputEvent;
using engine::JoyAxis;
using engine::JoyButton;

// The HUD is instantiated straight into the root's container with no level loaded, so its opening
// fade begins in SetUp and each test starts inside it.
class HudActionsTest : public GameFixture {
protected:
    // The constructor runs before SetUp calls start(), so the key and button bindings are chosen
    // before the game comes up.
    HudActionsTest() {
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
    }
    void SetUp() override {
        start();
        root = ServiceLocator::game_instance();
        ASSERT_NE(root, nullptr);
        run_frames(1);
        // queue_free is deferred: the disclaimer leaves during the frame run at the end of SetUp.
        // The frame before this line is what lets find_child meet it.
        root->gui_container->find_child("DisclaimerScreen", false)->queue_free();
        auto scene = engine::SceneRegistry::instance().instantiate(GUI::SCENE_PATH);
        // The raw pointer is taken before the move below. Afterwards the container owns the HUD
        // and `gui` only observes it.
        gui = dynamic_cast<GUI*>(scene.get());
        ASSERT_NE(gui, nullptr);
        root->gui_container->add_child_node(std::move(scene));
        run_frames(1);
    }
    // Each event gets a frame of its own, so a press has been handled before its release arrives.
    void send(const InputEvent& event) {
        input().parse_input_event(event);
        run_frames(1);
    }
    // A press and release of the gamepad's Back button, bound to "updates_menu".
    void press_back() {
        send(InputEvent::make_joy_button(0, JoyButton::BACK, true));
        send(InputEvent::make_joy_button(0, JoyButton::BACK, false));
    }
    void hold_triggers(float value) {
        send(InputEvent::make_joy_axis(0, JoyAxis::TRIGGER_LEFT, value));
        send(InputEvent::make_joy_axis(0, JoyAxis::TRIGGER_RIGHT, value));
    }

    Game* root = nullptr;
    GUI* gui = nullptr;
};

TEST_F(HudActionsTest, ThePanelOpensOnlyWhenNothingElseHoldsTheGame) {
    press_back();
    EXPECT_FALSE(gui->is_updates_menu_open()) << "during the HUD's opening fade";
    run_seconds(0.5);
    press_back();
    ASSERT_TRUE(gui->is_updates_menu_open());
    press_back();
    ASSERT_FALSE(gui->is_updates_menu_open());
    ASSERT_FALSE(tree->paused());

    struct Case {
        const char* what;
        std::function<void()> begin;
        std::function<void()> end;
    };
    auto* bus = EventBus::instance();
    const Case cases[] = {
        {"a cut-scene", [bus] { bus->ui_on_cutscene_start.emit(); }, [bus] { bus->ui_on_cutscene_end.emit(); }},
        {"the pause menu's pause", [this] { tree->set_paused(true); }, [this] { tree->set_paused(false); }},
        {"the gamepad win shortcut", [this] { hold_triggers(1.0f); }, [this] { hold_triggers(0.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the case's begin and only then reads the pause flag, so "before" means before the
        // press. It is true for the pause menu's case, and the refused press must leave it that
        // way.
        const bool paused_before = [&] {
            c.begin();
            return tree->paused();
        }();
        press_back();
        EXPECT_FALSE(gui->is_updates_menu_open());
        EXPECT_EQ(tree->paused(), paused_before);
        c.end();
        // The same press must work once the condition has ended. The second press closes the panel
        // again, so the next case starts closed and unpaused.
        press_back();
        EXPECT_TRUE(gui->is_updates_menu_open()) << "accepted again afterwards";
        press_back();
        EXPECT_FALSE(gui->is_updates_menu_open());
        EXPECT_FALSE(tree->paused());
    }

    // A level load: the press during its fade to black neither opens the panel nor pauses.
    SceneManager::instance()->load_level("test_level");
    // The load has to be under way but not finished here; the assertion below guards that, since a
    // press after the load would prove nothing.
    run_frames(2);
    ASSERT_TRUE(SceneManager::instance()->is_loading);
    press_back();
    EXPECT_FALSE(gui->is_updates_menu_open());
    EXPECT_FALSE(tree->paused());
}

TEST_F(HudActionsTest, LetterboxBarsComeInOneSecondGoInFourTenthsAndStandStillWhilePaused) {
    EventBus& bus = EventBus::get();
    EXPECT_FALSE(gui->cutscene_top_bar->visible());
    bus.ui_on_cutscene_start.emit();
    run_seconds(0.5);
    const float halfway = gui->cutscene_bar_height();
    EXPECT_NEAR(halfway, GUI::CUTSCENE_BAR_HEIGHT / 2, 2.0f) << "a sine curve in and out is half way at half time";
    tree->set_paused(true);
    run_seconds(1.0);
    EXPECT_FLOAT_EQ(gui->cutscene_bar_height(), halfway) << "the bars stand still while paused";
    tree->set_paused(false);
    // 0.5 s before the pause and 0.6 s after it make 1.1 s of running time, just past the one
    // second the bars need. The paused second does not count.
    run_seconds(0.6);
    EXPECT_FLOAT_EQ(gui->cutscene_bar_height(), GUI::CUTSCENE_BAR_HEIGHT);
    // The view is 256 by 224, so the bottom bar spans the full width and ends exactly at the lower
    // edge.
    EXPECT_EQ(gui->cutscene_bottom_bar->get_rect(), engine::Rect2(0, 224 - GUI::CUTSCENE_BAR_HEIGHT, 256, GUI::CUTSCENE_BAR_HEIGHT));
    bus.ui_on_cutscene_end.emit();
    // At 0.3 s the 0.4 s exit is still running; 0.15 s more makes 0.45 s, when the height is
    // exactly zero and the bars are hidden.
    run_seconds(0.3);
    EXPECT_GT(gui->cutscene_bar_height(), 0.0f);
    run_seconds(0.15);
    EXPECT_FLOAT_EQ(gui->cutscene_bar_height(), 0.0f);
    EXPECT_FALSE(gui->cutscene_top_bar->visible());
}

}  // namespace
}  // namespace game::testing
