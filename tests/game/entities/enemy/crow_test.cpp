// The crow: a level flight toward where the hero was at first sight, one bomb dropped only
// within 8 px right above him with a clear line down, and gone 3 s after leaving the screen.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/crow/crow.h"
#include "game/entities/enemy/crow/crow_bomb.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class CrowTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        EventBus::instance()->on_player_take_damage.connect([this](int amount, std::string source) {
            hits.push_back(amount);
            sources.push_back(source);
        });
        add_block({{0, 180}, {256, 16}});
        spawn({120, 180});
        ServiceLocator::instance()->PlayerInstance = hero;
    }
    Crow* place_crow(bool with_bomb = true, double awake_off_screen = 2.0) {
        auto made = engine::SceneRegistry::instance().instantiate(Crow::SCENE_PATH);
        auto* crow = dynamic_cast<Crow*>(made.get());
        crow->with_bomb = with_bomb;
        crow->offscreen_deactivate_delay = awake_off_screen;
        crow->set_position({40, 100});
        tree->root()->add_child_node(std::move(made));
        return crow;
    }
    // Runs until the crow has dropped its bomb (or `frames` ran out); the crow's x then.
    float x_at_drop(Crow* crow, int frames) {
        for (int i = 0; i < frames && !crow->is_bomb_fired(); ++i) run_frames(1);
        return crow->global_position().x;
    }
    std::vector<int> hits;
    std::vector<std::string> sources;
};

TEST_F(CrowTest, FliesTowardTheHeroAndDropsItsBombRightAboveHimOnce) {
    Crow* crow = place_crow();
    run_frames(2);
    EXPECT_EQ(crow->direction(), 1.0f) << "toward the hero on its right";
    const float x = x_at_drop(crow, 60 * 3);
    ASSERT_TRUE(crow->is_bomb_fired());
    EXPECT_LE(std::abs(x - 120), 8.0f);
    EXPECT_EQ(crow->global_position().y, 100) << "level flight";
    ASSERT_TRUE(run_until([&] { return !hits.empty(); }, 60));
    EXPECT_EQ(hits, std::vector<int>{4});
    EXPECT_EQ(sources, std::vector<std::string>{"crow_bomb"});
    // It flies on the same way and drops nothing more.
    run_seconds(1.0);
    EXPECT_GT(crow->global_position().x, x + 55);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(CrowTest, KeepsItsBombWhenSomethingSolidLiesBetween) {
    add_block({{60, 140}, {120, 8}});
    Crow* crow = place_crow();
    x_at_drop(crow, 60 * 3);
    EXPECT_FALSE(crow->is_bomb_fired());
    EXPECT_GT(crow->global_position().x, 200) << "passed over him";
    EXPECT_TRUE(crow->bomb) << "still carried";
}

TEST_F(CrowTest, WithoutItsBombItOnlyFliesAndIsGoneThreeSecondsOffScreen) {
    // Kept awake off screen longer than its 3 s (the base's sleep would stop the count).
    Crow* crow = place_crow(false, 5.0);
    const engine::WeakRef<Crow> alive = crow;
    run_frames(2);
    EXPECT_FALSE(crow->bomb);
    ASSERT_TRUE(run_until([&] { return !crow->is_on_screen(); }, 60 * 5));
    EXPECT_FALSE(crow->is_bomb_fired());
    run_seconds(2.9);
    ASSERT_TRUE(alive.get());
    run_seconds(0.2);
    EXPECT_FALSE(alive.get()) << "gone after 3 s off screen";
}

}  // namespace
}  // namespace game::testing
