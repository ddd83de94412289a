// The bat: hanging, the dive, rising when the hero takes to the water, flying away after a hit,
// and its corpse.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/weak_ref.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/bat/bat.h"
#include "game/entities/enemy/bat/states/bat_attack_state.h"
#include "game/entities/enemy/bat/states/bat_dead_state.h"
#include "game/entities/enemy/bat/states/bat_fly_away_state.h"
#include "game/entities/enemy/bat/states/bat_idle_state.h"
#include "game/entities/enemy/bat/states/bat_retreat_state.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// A hero on a floor, a ceiling above him and a bat hanging from it, to his left.
class BatTest : public PlayerFixture {
protected:
    // The signals are connected before the bat exists, so no hit or kill is missed. The floor's
    // top is at y = 180 and the ceiling's underside at 20 + 8 = 28, which puts the bat at y = 36
    // just below it and 30 px to the left of the hero. The hero is registered before the bat
    // enters the tree.
    void SetUp() override {
        PlayerFixture::SetUp();
        EventBus::instance()->on_enemy_killed.connect([this](std::string name) { kills.push_back(name); });
        EventBus::instance()->on_player_take_damage.connect([this](int, std::string source) { hits.push_back(source); });
        add_block({{0, 180}, {256, 16}});
        add_block({{0, 20}, {256, 8}});
        spawn({140, 160});
        ServiceLocator::instance()->PlayerInstance = hero;
        bat = place_bat({110, 36});
    }
    // The position is set before the node joins the tree, so the bat never spends a frame at the
    // scene's own position. Ownership goes to the root; the returned pointer is good only until
    // the bat is freed, so tests that outlive it hold a `WeakRef`.
    Bat* place_bat(Vec2 at) {
        auto made = engine::SceneRegistry::instance().instantiate(Bat::SCENE_PATH);
        auto* made_bat = dynamic_cast<Bat*>(made.get());
        made_bat->set_position(at);
        tree->root()->add_child_node(std::move(made));
        run_frames(1);
        return made_bat;
    }
    BaseState* state() const { return bat->state_machine->current_state; }
    Bat* bat = nullptr;
    std::vector<std::string> kills;
    std::vector<std::string> hits;
};

TEST_F(BatTest, HangsForTwoSecondsOnScreenThenDives) {
    EXPECT_EQ(state(), bat->idle_state);
    EXPECT_EQ(bat->sprite->animation(), "idle");
    run_seconds(1.9);
    EXPECT_EQ(state(), bat->idle_state);
    // 1.9 + 0.15 = 2.05 s, so the two checks bracket the 2 s countdown with room for a few frames
    // either way.
    run_seconds(0.15);
    EXPECT_EQ(state(), bat->attack_state);
    EXPECT_EQ(bat->sprite->animation(), "attack");
    const Vec2 start = bat->global_position();
    run_seconds(0.25);
    EXPECT_GT(bat->global_position().y, start.y + 5) << "diving down at the hero";
    EXPECT_GT(bat->global_position().x, start.x) << "and toward his side";
    EXPECT_EQ(bat->sprite->scale().x, 1.0f) << "facing him";
}

TEST_F(BatTest, TheCountdownRunsOnlyOnScreenWithALivingHeroOnLand) {
    struct Case {
        const char* what;
        std::function<void()> hold;
    };
    // Each case holds one condition that should stop the countdown, set half a second into it.
    const Case cases[] = {
        {"hero in water", [this] { hero->is_in_water = true; }},
        {"hero dead", [this] { hero->is_dead = true; }},
        {"off screen", [this] { bat->set_position({1000, 36}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh bat for each case, as the last one has used up part of its countdown. The hero's
        // flags are cleared as well, and the frame lets the queued deletion happen before the new
        // bat is placed.
        bat->queue_free();
        hero->is_in_water = false;
        hero->is_dead = false;
        run_frames(1);
        bat = place_bat({110, 36});
        run_seconds(0.5);
        c.hold();
        // Longer than the 1.5 s left, so a countdown that kept running would have ended in a dive.
        run_seconds(3.0);
        EXPECT_EQ(state(), bat->idle_state);
        // 2.0 - 0.5 = 1.5 s left; a restart would show 2.0. The tolerance covers a few frames,
        // such as the one run by `place_bat`.
        EXPECT_NEAR(bat->timer_to_attack, 1.5, 0.05) << "paused, not restarted";
    }
}

TEST_F(BatTest, RisesToItsCeilingWhenTheHeroJumpsIntoWaterAndWaitsAFreshTwoSeconds) {
    ASSERT_TRUE(run_until([&] { return state() == bat->attack_state; }, 200));
    run_seconds(0.3);
    const float dived_to = bat->global_position().y;
    hero->is_in_water = true;
    run_frames(2);
    EXPECT_EQ(state(), bat->retreat_state);
    ASSERT_TRUE(run_until([&] { return state() == bat->idle_state; }, 300)) << "rises until the ceiling ray hits";
    EXPECT_LT(bat->global_position().y, dived_to);
    // The ceiling's underside is at y = 28, so the bat has stopped within 17 px of it.
    EXPECT_LT(bat->global_position().y, 45.0f);
    // `run_until` stops at the change to idle, before any of the new countdown is used, which
    // allows the tight tolerance.
    EXPECT_NEAR(bat->timer_to_attack, 2.0, 1e-9);
    hero->is_in_water = false;
    run_seconds(1.9);
    EXPECT_EQ(state(), bat->idle_state);
    run_seconds(0.15);
    EXPECT_EQ(state(), bat->attack_state);
}

TEST_F(BatTest, LeavingTheScreenWhileRisingSendsItAway) {
    bat->queue_free();
    // The bat starts at y = 10, above the usual ceiling at 20, and this block lies far higher, so
    // it leaves the screen before it meets anything to hang from.
    add_block({{0, -200}, {256, 8}});
    run_frames(1);
    bat = place_bat({110, 10});
    bat->state_machine->change_state(bat->retreat_state);
    // Waits for any other state, so a bat that settled on a ceiling would end the wait in idle and
    // fail the check below.
    ASSERT_TRUE(run_until([&] { return state() != bat->retreat_state; }, 600));
    EXPECT_EQ(state(), bat->fly_away_state);
}

TEST_F(BatTest, HurtsTheHeroOnceThenFliesAwayAndIsGoneFiveSecondsLaterWithoutAKill) {
    // The bat is deleted during this test, and the weak reference turns false then; `bat` itself
    // must not be used after that.
    engine::WeakRef<Bat> ref = bat;
    ASSERT_TRUE(run_until([&] { return state() == bat->fly_away_state; }, 600)) << "the dive reaches the hero";
    EXPECT_EQ(hits, std::vector<std::string>{"bat"});
    const Vec2 from = bat->global_position();
    run_seconds(0.5);
    EXPECT_GT(bat->global_position().x, from.x) << "off the way it faced";
    EXPECT_LT(bat->global_position().y, from.y) << "and upward";
    // 0.5 + 4.4 = 4.9 s after the hit it still exists, and the further 0.2 s passes the 5 s mark.
    run_seconds(4.4);
    EXPECT_TRUE(ref);
    run_seconds(0.2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_TRUE(kills.empty());
}

TEST_F(BatTest, TheHeroDyingDuringTheDiveSendsItAway) {
    ASSERT_TRUE(run_until([&] { return state() == bat->attack_state; }, 200));
    hero->is_dead = true;
    run_frames(1);
    EXPECT_EQ(state(), bat->fly_away_state);
}

TEST_F(BatTest, ShotDownDuringTheDiveItDropsOntoTheFloorAndGoesThreeSecondsAfterDeath) {
    engine::WeakRef<Bat> ref = bat;
    ASSERT_TRUE(run_until([&] { return state() == bat->attack_state; }, 200));
    // Three hits of 1 use up its health. No frame runs between them and the checks below, so death
    // takes effect inside `take_damage`.
    for (int i = 0; i < 3; ++i) bat->take_damage(1, {1, 0});
    EXPECT_EQ(state(), bat->dead_state);
    EXPECT_TRUE(bat->is_dead);
    EXPECT_EQ(bat->sprite->animation(), "dead");
    EXPECT_EQ(kills, std::vector<std::string>{"bat"});
    EXPECT_EQ(bat->z_index(), Enemy::Z_INDEX_DEAD);
    run_seconds(2.0);
    // The floor's top is at 180 and the corpse's middle rests about 4 px above it.
    EXPECT_NEAR(bat->global_position().y, 180 - 4, 2.0) << "lying on the floor";
    run_seconds(0.9);
    EXPECT_TRUE(ref);
    // 2.0 + 0.9 = 2.9 s after death the corpse is still there; 0.2 s later, at 3.1 s, it is gone.
    run_seconds(0.2);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace game::testing
