// The fade to black of level loads: what the canvas shows during a fade over the menu and the
// HUD, and fade requests that overlap a load's own fade.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/node2d.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "game/global/screen_fade.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// Runs one started game and keeps pointers to its fade and scene services; they belong to the tree
// that start() built and hold only as long as it does.
class ScreenFadeTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        fade = ScreenFade::instance();
        manager = SceneManager::instance();
        ASSERT_NE(fade, nullptr);
        ASSERT_NE(manager, nullptr);
        // Placed under the window root, outside the level and GUI containers, so a load that swaps
        // their children leaves this node and the fade tasks it runs alone.
        asker = tree->root()->create_child<engine::Node>("Asker");
    }
    // Loads a level and lets its own fade-in end.
    bool load_level(const std::string& key) {
        manager->load_level(key);
        const bool loaded = run_until([this] { return !manager->is_loading; });
        // The result was taken before this extra second, so it says whether the load ended and
        // nothing about the fade-in.
        run_seconds(1.0);
        return loaded;
    }
    // A fade asked for by another part of the game; `done` turns true when it completes.
    void ask_fade(double duration_sec, bool& done) {
        // The lambda captures nothing and gets its values as parameters, because a coroutine
        // copies its parameters into its frame while captures would go with the lambda object
        // after this statement. The flag goes by address, so the caller's bool has to outlive the
        // fade.
        asker->run_task([](ScreenFade* f, double d, bool* flag) -> engine::Task {
            co_await f->fade_out(d);
            *flag = true;
        }(fade, duration_sec, &done));
    }

    ScreenFade* fade = nullptr;
    SceneManager* manager = nullptr;
    engine::Node* asker = nullptr;
};

TEST_F(ScreenFadeTest, AFullFadeBlacksOutTheWholeCanvasOverMenuAndHud) {
    struct Case {
        const char* screen;
        std::function<void()> show;
    };
    // Order counts: the first case waits out the disclaimer of a fresh start, the second leaves
    // that menu for a level.
    const Case cases[] = {
        {"main menu", [this] { run_seconds(5.5); }},
        {"HUD with its coin counter", [this] {
             ASSERT_TRUE(load_level("test_level"));
             EventBus::instance()->ui_show_money_counter.emit();
             run_frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        c.show();
        // Without this, the zero count below could come from a screen that was blank all along.
        ASSERT_GT(lit_pixels(), 0) << "the screen shows something before the fade";
        bool done = false;
        ask_fade(0.2, done);
        ASSERT_TRUE(run_until([&] { return done; }, 60));
        EXPECT_EQ(fade->opacity(), 1.0);
        EXPECT_EQ(lit_pixels(), 0);
        fade->instant_clear();
        EXPECT_GT(lit_pixels(), 0);
    }
    EXPECT_NE(ServiceLocator::gui_instance(), nullptr);
}

TEST_F(ScreenFadeTest, ASecondRequestDuringALoadsFadeLetsTheLoadFinish) {
    run_seconds(5.5);
    manager->load_level("test_level");
    // Five frames are about 0.08 s, well inside the load's own fade of 0.35 s, so the two overlap.
    run_frames(5);
    bool second_done = false;
    ask_fade(0.5, second_done);
    ASSERT_TRUE(run_until([this] { return !manager->is_loading; }));
    EXPECT_TRUE(second_done);
    run_seconds(1.0);
    EXPECT_EQ(fade->opacity(), 0.0) << "the screen does not stay black";
    EXPECT_GT(lit_pixels(), 0);
    // Later loads are heard again.
    manager->load_level("level1boss");
    // The key is set when a request is accepted, before a frame runs. A load still counted as
    // under way would drop this one and leave test_level here.
    EXPECT_EQ(manager->current_level, "level1boss");
    ASSERT_TRUE(run_until([this] { return !manager->is_loading; }));
    ASSERT_EQ(ServiceLocator::game_instance()->level_container->get_child_count(), 1);
    EXPECT_EQ(ServiceLocator::game_instance()->level_container->get_child(0)->scene_file_path(),
              "entities/world/levels/scenes/level_1_boss");
}

TEST_F(ScreenFadeTest, EveryWaiterCompletesOnceTheScreenIsBlackOrCleared) {
    bool first = false;
    bool second = false;
    ask_fade(0.5, first);
    run_frames(6);
    ask_fade(0.2, second);
    run_frames(6);
    // Twelve frames have run: 0.2 s of the first fade's 0.5 s and 0.1 s of the second's 0.2 s.
    EXPECT_FALSE(first) << "the screen is not black yet";
    ASSERT_TRUE(run_until([&] { return first && second; }, 30));
    EXPECT_EQ(fade->opacity(), 1.0);

    // A fade cut short by instant_clear completes too, on a clear screen.
    fade->instant_clear();
    bool cut = false;
    ask_fade(0.5, cut);
    run_frames(3);
    fade->instant_clear();
    // No frame runs after the clear, so the waiter has to be resumed from inside instant_clear().
    EXPECT_TRUE(cut);
    EXPECT_EQ(fade->opacity(), 0.0);
    // Forty frames are 0.67 s, longer than the whole 0.5 s fade.
    run_frames(40);
    EXPECT_EQ(fade->opacity(), 0.0) << "the stopped fade does not come back";
}

}  // namespace
}  // namespace game::testing
