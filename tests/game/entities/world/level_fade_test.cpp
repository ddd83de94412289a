// A level's own cover: black over the level and the HUD while the level is put in place, then
// a fade-in that ends even when its tween is held still.
#include <gtest/gtest.h>

#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

class LevelFadeTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        run_seconds(5.5);  // past the disclaimer: the main menu shows
        // Before the level's own handler: the HUD exists, the hero is not placed yet.
        EventBus::instance()->on_game_ready.connect([this] {
            EventBus::instance()->ui_show_money_counter.emit();
            lit_at_ready = lit_pixels();
        });
        SceneManager::instance()->load_level("test_level");
        ASSERT_TRUE(run_until([] { return !SceneManager::instance()->is_loading; }));
        ASSERT_NE(ServiceLocator::gui_instance(), nullptr);
    }
    int lit_at_ready = -1;
};

TEST_F(LevelFadeTest, TheCoverHidesLevelAndHudUntilTheFadeInThenShowsBoth) {
    EXPECT_EQ(lit_at_ready, 0) << "the HUD's coin counter shows through the level's cover";
    run_seconds(1.1);
    EXPECT_GT(lit_pixels(), 1000);
    EXPECT_FALSE(AudioManager::instance()->no_sound);
}

TEST_F(LevelFadeTest, APausedFadeInEndsHalfASecondAfterItsLength) {
    tree->set_paused(true);
    run_seconds(0.9);
    EXPECT_EQ(lit_pixels(), 0) << "the tween is held by the pause";
    run_seconds(0.2);
    EXPECT_GT(lit_pixels(), 0);
}

}  // namespace
}  // namespace game::testing
