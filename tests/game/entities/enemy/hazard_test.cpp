// The static hazards: the 0.1 s contact rule against the hero's invulnerability, the electric
// trap's column and its switch-off, the saw's track and timing, and the thorns that spare the
// armoured hero with the steel wheel only where flagged.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/electric_trap/electric_trap.h"
#include "game/entities/enemy/electric_trap/electric_trap_part.h"
#include "game/entities/enemy/saw/saw.h"
#include "game/entities/enemy/thorns/thorns.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/enemy/hazard_probe.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Hazards are checked here against two kinds of target. A HazardProbe records each call to
// take_damage, so it shows how often a hazard tries, while the real hero goes through his own
// invulnerability and hero_hits shows only what got past it. Tests about timing and hit data use
// the probe; tests about lost health call listen_to_hero first and then spawn the hero.
class HazardTest : public HazardFixture {
protected:
    // The sources of the hits that cost the real hero health.
    std::vector<std::string> hero_hits;
    // Call this before the hazard is placed, or the first hit goes unrecorded.
    void listen_to_hero() {
        EventBus::instance()->on_player_take_damage.connect([this](int, std::string source) { hero_hits.push_back(source); });
    }
};

TEST_F(HazardTest, AHazardHitsOnTheFirstFrameInsideAndTriesAgainEveryTenthOfASecond) {
    auto* part = place<ElectricTrapPart>(ElectricTrapPart::SCENE_PATH, {100, 100});
    HazardProbe* probe = probe_at({100, 100});
    run_frames(2);
    ASSERT_EQ(probe->hits.size(), 1u) << "the frame the hit area is found inside";
    EXPECT_EQ(probe->hits[0].source, "electric_trap");
    EXPECT_EQ(probe->hits[0].damage, 4);
    EXPECT_EQ(probe->hits[0].knockback, 30);
    run_seconds(1.0);
    // One second at a try every 0.1 s gives 10 more hits on top of the first, so 11; the tolerance
    // of 1 absorbs frame rounding.
    EXPECT_NEAR(static_cast<double>(probe->hits.size()), 11.0, 1.0) << "every 0.1 s while inside";
    probe->set_position({200, 100});
    run_frames(2);
    EXPECT_FALSE(part->contact().is_inside());
    // The count is taken after the two frames in which the exit is noticed, so a last hit during
    // those frames does not fail the test.
    const size_t after_leaving = probe->hits.size();
    run_seconds(0.5);
    EXPECT_EQ(probe->hits.size(), after_leaving);
}

TEST_F(HazardTest, TheHeroStandingInAHazardLosesHealthEachTimeHisInvulnerabilityEnds) {
    listen_to_hero();
    add_block({{0, 180}, {256, 16}});
    spawn({100, 180});
    place<Thorns>(Thorns::SCENE_PATH, {100, 176});
    run_frames(2);
    ASSERT_EQ(hero_hits, std::vector<std::string>{"spikes"});
    EXPECT_TRUE(hero->is_on_spikes());
    // Knocked about, he may leave the strip; hold him on it.
    for (int i = 0; i < 150; ++i) {
        hero->set_global_position({100, 180});
        run_frames(1);
    }
    // The loop lasts 150 frames, or 2.5 s at 60 frames a second. That covers the end of one 2 s
    // window but not of a second, so the total is exactly two.
    EXPECT_EQ(hero_hits.size(), 2u) << "the second hit as soon as the 2 s of invulnerability are over";
}

TEST_F(HazardTest, TwoPartsTouchedAtOnceBothTryButOnlyTheFirstCostsHealth) {
    listen_to_hero();
    spawn({100, 100});
    // Two parts 16 px apart, both inside the hero's 20 px hurt box.
    auto* trap = place<ElectricTrap>(ElectricTrap::SCENE_PATH, {100, 120}, [](ElectricTrap& t) {
        t.part_count = 2;
        // With an empty mask the trap's own hit area detects nothing, so the hero standing this
        // close cannot switch the column off before both parts have touched him.
        t.hit_area_mask = 0;
    });
    run_frames(2);
    hero->set_global_position({100, 108});
    run_frames(2);
    int inside = 0;
    for (engine::Node* child : trap->get_children()) {
        if (auto* part = dynamic_cast<ElectricTrapPart*>(child); part && part->contact().is_inside()) {
            ++inside;
            // A running retry timer is the trace an attempt leaves, even when the hero's
            // invulnerability refused the hit.
            EXPECT_EQ(part->contact().timer() > 0, true) << "each part tried";
        }
    }
    EXPECT_EQ(inside, 2);
    EXPECT_EQ(hero_hits.size(), 1u);
}

TEST_F(HazardTest, ATrapBuildsItsPartsSixteenPixelsApartAndGoesWholeWhenItsHitAreaIsTouched) {
    auto* trap = place<ElectricTrap>(ElectricTrap::SCENE_PATH, {60, 150}, [](ElectricTrap& t) { t.part_count = 3; });
    run_frames(1);
    std::vector<float> heights;
    for (engine::Node* child : trap->get_children()) {
        if (auto* part = dynamic_cast<ElectricTrapPart*>(child)) {
            EXPECT_EQ(part->global_position().x, 60);
            // Measured upward from the trap's y of 150, since y grows downward: parts at 134, 118
            // and 102 give 16, 32 and 48. The vector comparison below also fixes the child order,
            // lowest part first.
            heights.push_back(150 - part->global_position().y);
        }
    }
    EXPECT_EQ(heights, (std::vector<float>{16, 32, 48}));
    // The trap deletes itself later in this test, so a raw pointer would dangle; the weak
    // reference turns null instead.
    const engine::WeakRef<ElectricTrap> alive = trap;
    // This probe stands 140 px away and shows that a hero's area merely existing does not remove
    // the trap.
    probe_at({200, 150});
    run_frames(3);
    ASSERT_TRUE(alive.get()) << "nothing touched it yet";
    // A hero's area reaching the emitter switches the whole column off.
    HazardProbe* probe = probe_at({60, 146});
    run_frames(3);
    EXPECT_FALSE(alive.get());
    // The lowest part may or may not land a hit before the column goes, so both zero and one are
    // accepted.
    EXPECT_LE(probe->hits.size(), 1u);
}

TEST_F(HazardTest, ASawCoversOneHundredTwentyPixelsASecondAtItsOwnHeightAndTurnsAtEachMarker) {
    // Markers 120 px apart at different heights: the blade keeps the saw's own y.
    auto* saw = place<Saw>(Saw::SCENE_PATH, {100, 100}, [](Saw& s) {
        // Marker positions are relative to the saw at x = 100, so the blade's track runs from 40
        // to 160 in world space.
        s.left_marker->set_position({-60, 30});
        s.right_marker->set_position({60, -20});
    });
    run_frames(1);
    EXPECT_TRUE(saw->is_moving()) << "start_delay 0 starts at once";
    std::vector<int> turns;
    std::vector<float> xs_at_turn;
    bool right = saw->is_moving_right();
    // Turns are due near frames 30, 90 and 150, and the next only near 210, so 200 frames hold
    // exactly three.
    for (int frame = 0; frame < 200; ++frame) {
        run_frames(1);
        ASSERT_EQ(saw->move_body->global_position().y, 100);
        if (saw->is_moving_right() == right) continue;
        right = saw->is_moving_right();
        turns.push_back(frame);
        xs_at_turn.push_back(saw->move_body->global_position().x);
    }
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_NEAR(turns[0], 30, 2) << "60 px to the right marker first";
    EXPECT_NEAR(turns[1] - turns[0], 60, 2) << "120 px in a second";
    EXPECT_NEAR(turns[2] - turns[1], 60, 2);
    // The blade moves about 2 px a frame, so an exact match holds only if it is set onto the
    // marker at the turn and not left wherever the step ended.
    EXPECT_EQ(xs_at_turn, (std::vector<float>{160, 40, 160})) << "placed exactly on each marker";
}

TEST_F(HazardTest, ASawWaitsItsStartDelayAndKnocksBackFromItsAnchorWhereverTheBladeIs) {
    auto* saw = place<Saw>(Saw::SCENE_PATH, {100, 100}, [](Saw& s) { s.start_delay = 0.5; });
    run_seconds(0.4);
    EXPECT_FALSE(saw->is_moving());
    EXPECT_EQ(saw->move_body->global_position().x, 100);
    // 0.4 s and 0.15 s add up to 0.55 s, just past the 0.5 s delay.
    run_seconds(0.15);
    EXPECT_TRUE(saw->is_moving());
    // The blade runs right to the marker at 148; the hero stands beyond the anchor's right.
    HazardProbe* probe = probe_at({145, 100});
    ASSERT_TRUE(run_until([&] { return !probe->hits.empty(); }, 60));
    EXPECT_EQ(probe->hits[0].source, "saw");
    EXPECT_EQ(probe->hits[0].damage, 2);
    EXPECT_GT(probe->hits[0].direction.x, 0.99f) << "from the anchor at x 100, not the blade beside him";
}

// One combination of conditions for the thorns and the outcome expected. Only the row with all
// three flags true is spared; each of the others drops a single condition, which shows that every
// one is needed. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct ThornsCase {
    const char* name;
    bool avoid_flag;
    bool armoured;
    bool steel_wheel;
    bool hurt;
};

class ThornsTest : public HazardTest, public ::testing::WithParamInterface<ThornsCase> {};

TEST_P(ThornsTest, SpareOnlyTheArmouredHeroWithTheSteelWheelWhereFlagged) {
    const ThornsCase& c = GetParam();
    listen_to_hero();
    add_block({{0, 180}, {256, 16}});
    if (c.steel_wheel) record().upgrades[static_cast<int>(Global::UpgradeType::STEELWHEEL)].set("done", true);
    // He starts 60 px left of the strip so that his form is set before he touches it.
    spawn({40, 180});
    hero->current_form = c.armoured ? Player::Form::MEKK : Player::Form::TOLVIN;
    place<Thorns>(Thorns::SCENE_PATH, {100, 176}, [&](Thorns& t) { t.steel_wheel_avoid = c.avoid_flag; });
    run_frames(1);
    hero->set_global_position({100, 180});
    run_frames(3);
    // Contact is reported even when the thorns spare him; being on spikes and being hurt are
    // separate results.
    EXPECT_TRUE(hero->is_on_spikes());
    EXPECT_EQ(hero_hits, c.hurt ? std::vector<std::string>{"spikes"} : std::vector<std::string>{});
    if (!c.hurt) {
        // Back to the plain form on the thorns: hit at once.
        hero->current_form = Player::Form::TOLVIN;
        // Only four frames have passed since he was put on the strip, less than the 0.1 s retry
        // interval, so this hit needs a spared contact not to start that wait.
        run_frames(1);
        EXPECT_EQ(hero_hits, std::vector<std::string>{"spikes"});
    }
    hero->set_global_position({40, 180});
    run_frames(2);
    EXPECT_FALSE(hero->is_on_spikes());
}

INSTANTIATE_TEST_SUITE_P(Cases, ThornsTest,
                         ::testing::Values(ThornsCase{"ArmouredWithWheelFlagged", true, true, true, false},
                                           ThornsCase{"ArmouredWithWheelUnflagged", false, true, true, true},
                                           ThornsCase{"ArmouredWithoutWheel", true, true, false, true},
                                           ThornsCase{"PlainWithWheel", true, false, true, true}),
                         [](const ::testing::TestParamInfo<ThornsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
