// The Snarvel wheel thrower and his wheel: the throw the way he faces, a wheel that hurts the
// hero and bounces back off him, one that a shot breaks and sends flying, and bounce sounds
// held to three, 0.12 s apart and only at speed; in level 3 the wheels shot down count towards
// "three_wheels".
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/snarvel_wheel/snarvel_wheel.h"
#include "game/entities/enemy/snarvel_wheel/wheel.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/enemy/hazard_probe.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// The tests put wheels, or the thrower who makes one, into a tree with a floor, run frames and
// then read the wheel's own state, the hits noted by a probe or the achievements sent over the
// event bus. Wheels from place_wheel have no gravity, so their speed comes from the test, while
// the thrown wheel keeps its gravity and is looked up with find_wheel.
class SnarvelWheelTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        add_block({{0, 180}, {256, 16}});
    }
    Wheel* find_wheel() const {
        // The search covers direct children of the root and nothing deeper, so it relies on the
        // thrower adding his wheel there. A wheel already queued for deletion is passed over.
        for (engine::Node* child : tree->root()->get_children()) {
            if (auto* wheel = dynamic_cast<Wheel*>(child); wheel && !wheel->is_queued_for_deletion()) return wheel;
        }
        return nullptr;
    }
    // A wheel resting in the air where the camera sees it.
    Wheel* place_wheel(Vec2 at, Vec2 velocity = {}) {
        // The typed pointer is taken before ownership moves into the tree. It stays valid because
        // the node itself does not move, but from then on the tree decides how long it lives.
        auto made = engine::SceneRegistry::instance().instantiate(Wheel::SCENE_PATH);
        auto* wheel = dynamic_cast<Wheel*>(made.get());
        wheel->set_position(at);
        wheel->gravity_scale = 0;
        wheel->set_linear_velocity(velocity);
        tree->root()->add_child_node(std::move(made));
        run_frames(1);
        return wheel;
    }
};

TEST_F(SnarvelWheelTest, AThrowerFacingLeftHurlsTheWheelUpAndLeftSpinningBackwards) {
    spawn({40, 180});
    // The hero stands at x 40 and the thrower at x 200, so facing the hero means facing left.
    ServiceLocator::instance()->PlayerInstance = hero;
    auto made = engine::SceneRegistry::instance().instantiate(SnarvelWheel::SCENE_PATH);
    auto* thrower = dynamic_cast<SnarvelWheel*>(made.get());
    thrower->set_position({200, 172});
    tree->root()->add_child_node(std::move(made));
    Wheel* wheel = nullptr;
    int frames = 0;
    // The counter goes up after the frame in which the wheel is found too, so it ends as the
    // number of frames run. The limit of 200 turns a throw that does not come into a failed
    // assertion instead of an endless loop.
    for (; frames < 200 && !wheel; ++frames) {
        run_frames(1);
        wheel = find_wheel();
    }
    ASSERT_TRUE(wheel);
    // One second of spawn_wait, then "attack" lets it go on its third frame (8 fps).
    EXPECT_NEAR(frames, 60 + 15, 3);
    EXPECT_EQ(thrower->scale().x, -1.0f);
    // The sideways speed is held to 1 px/s, while the upward speed gets a margin of 20 for the
    // gravity of the first frame or so.
    EXPECT_NEAR(wheel->linear_velocity().x, -260, 1);
    EXPECT_NEAR(wheel->linear_velocity().y, -180, 20) << "just thrown, gravity has barely acted";
    EXPECT_EQ(wheel->angular_velocity, -12.0);
    EXPECT_LT(wheel->global_position().x, 200) << "from the hand in front of him";
}

TEST_F(SnarvelWheelTest, AShotBreaksItAndSendsItFlyingOnceAndADeadWheelIgnoresHits) {
    Wheel* wheel = place_wheel({100, 100});
    wheel->take_damage(1, false, {-1, 0});
    EXPECT_TRUE(wheel->is_dead);
    EXPECT_EQ(wheel->linear_velocity(), Vec2(-100, -150));
    EXPECT_EQ(wheel->collision_mask(), 0u);
    EXPECT_EQ(wheel->z_index(), 100);
    // The second hit comes from the opposite side, so if it were handled again the sideways speed
    // would no longer be -100.
    wheel->take_damage(1, false, {1, 0});
    EXPECT_EQ(wheel->linear_velocity(), Vec2(-100, -150)) << "a second hit changes nothing";
    EXPECT_EQ(wheel->current_health, 0);
}

TEST_F(SnarvelWheelTest, HittingTheHeroHurtsHimWithoutASourceAndBouncesItBackDead) {
    HazardProbe* probe = tree->root()->create_child<HazardProbe>();
    probe->set_position({130, 100});
    Wheel* wheel = place_wheel({100, 100}, {120, 0});
    ASSERT_TRUE(run_until([&] { return !probe->hits.empty(); }, 60));
    EXPECT_EQ(probe->hits.size(), 1u);
    EXPECT_EQ(probe->hits[0].damage, 2);
    EXPECT_EQ(probe->hits[0].knockback, 160);
    EXPECT_EQ(probe->hits[0].source, "");
    EXPECT_TRUE(wheel->is_dead);
    // A shot throws the wheel off at 100 px/s sideways, the hero's body at 30, so this value also
    // tells which way it died.
    EXPECT_EQ(wheel->linear_velocity(), Vec2(-30, -150)) << "back off the hero on its right";
}

TEST_F(SnarvelWheelTest, InLevelThreeOnlyWheelsShotDownCountTowardsThreeWheels) {
    // The level name is set before the signal goes out, so a listener that reads it during the
    // emission finds "level3".
    SceneManager::instance()->current_level = "level3";
    EventBus::instance()->level_on_level_loaded.emit();
    std::vector<std::string> unlocked;
    EventBus::instance()->on_achievement_unlocked.connect([&](const std::string& id) { unlocked.push_back(id); });
    HazardProbe* probe = tree->root()->create_child<HazardProbe>();
    probe->set_position({130, 100});
    Wheel* bounced = place_wheel({100, 100}, {120, 0});
    // This wheel dies on the hero. Were it counted, the award would come one shot early and the
    // check at the top of the third round would fail.
    ASSERT_TRUE(run_until([&] { return bounced->is_dead; }, 60));
    for (int shot = 1; shot <= 3; ++shot) {
        EXPECT_TRUE(unlocked.empty()) << "after " << shot - 1 << " wheels shot and one that hit the hero";
        Wheel* wheel = place_wheel({60, 60});
        wheel->take_damage(1, false, {1, 0});
        // A repeated hit on a broken wheel must not count. If it did, the second wheel would bring
        // the count to four and the award would be there before the third.
        wheel->take_damage(1, false, {1, 0});
    }
    EXPECT_EQ(unlocked, std::vector<std::string>{"three_wheels"});
}

TEST_F(SnarvelWheelTest, BounceSoundsAreHeldToThreeApartAndAtSpeed) {
    Wheel* wheel = place_wheel({100, 100});
    wheel->set_linear_velocity({30, 0});
    wheel->on_bounce();
    EXPECT_EQ(wheel->hit_sounds_played(), 0) << "below 40 px/s";
    wheel->set_linear_velocity({100, 0});
    // Both calls fall in the same frame, so no time passes between them and the second stays
    // silent.
    wheel->on_bounce();
    wheel->on_bounce();
    EXPECT_EQ(wheel->hit_sounds_played(), 1) << "never two within 0.12 s";
    for (int bounce = 0; bounce < 4; ++bounce) {
        // Eight frames are 0.133 s, just over the 0.12 s gap, and the speed is set anew, so
        // neither rule can silence these bounces. With one sound already played, the first two
        // bring it to three and the last two meet the limit.
        run_frames(8);
        wheel->set_linear_velocity({100, 0});
        wheel->on_bounce();
    }
    EXPECT_EQ(wheel->hit_sounds_played(), 3) << "three at most";
}

TEST_F(SnarvelWheelTest, GoneFiveSecondsAfterItWasMade) {
    // The wheel frees itself during the test, so a weak reference is needed: it turns null where a
    // plain pointer would dangle.
    const engine::WeakRef<Wheel> wheel = place_wheel({100, 100});
    run_seconds(4.9);
    ASSERT_TRUE(wheel.get());
    run_seconds(0.2);
    EXPECT_FALSE(wheel.get());
}

}  // namespace
}  // namespace game::testing
