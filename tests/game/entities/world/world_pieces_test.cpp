// Fires, lifts, falling platforms and clouds with a hero of the plain or armoured form on
// solid blocks: dousing and regrowth, going out once, burning; the lift's whole-pixel climb
// and who it carries; the platform's countdowns; the clouds' drift; bad map properties.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/weak_ref.h"
#include "engine/physics/animatable_body_2d.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/tiled_map.h"
#include "game/entities/world/environment/falling_platform/falling_platform.h"
#include "game/entities/world/environment/fire/fire.h"
#include "game/entities/world/environment/lift/lift.h"
#include "game/entities/world/parallax/clouds.h"
#include "game/global/achievement_manager.h"
#include "game/global/douse_target.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Top of the ground block, which spans x 0 to 600. Y grows downward, so FLOOR_Y - 40 is 40 px
// above the ground and a smaller y is higher.
constexpr float FLOOR_Y = 200;

class WorldPiecesTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        add_block({0, FLOOR_Y, 600, 16});
    }
    // Position and exported fields are set before add_child, because a piece may read them while
    // it is being added. The tree owns the result, so a test that expects the piece to be freed
    // keeps a WeakRef instead of trusting the returned pointer.
    template <class T>
    T* place(Vec2 at, const std::function<void(T&)>& before_ready = {}) {
        auto made = std::make_unique<T>();
        made->set_position(at);
        if (before_ready) before_ready(*made);
        return tree->root()->add_child(std::move(made));
    }
    engine::Node2D* add_marker(const char* name, Vec2 at) {
        auto* marker = tree->root()->create_child<engine::Node2D>(name);
        marker->set_global_position(at);
        return marker;
    }
    // Douses `fire` through the tag the water cannon's droplets read.
    static void douse_as_water(Fire& fire, double amount = -1.0) {
        auto* target = ObjectTag::get_as<DouseTarget>(fire.damage_area, GameNames::TAG_FIRE_ROOT);
        ASSERT_NE(target, nullptr);
        target->douse(amount);
    }
    // The hero as a level places him: in the locator's slot and announced.
    void spawn_hero(Vec2 at) {
        spawn(at);
        ServiceLocator::get().PlayerInstance = hero;
        EventBus::get().on_player_spawned.emit(hero);
    }
    // One frame of holding makes a single press of the toggle. The change takes time, so the form
    // is awaited for up to 120 frames, then 30 more let him settle before a test steers him.
    void become_armoured() {
        input().action_press("form_toggle");
        run_frames(1);
        input().action_release("form_toggle");
        ASSERT_TRUE(run_until([&] { return hero->current_form == Player::Form::MEKK; }, 120));
        run_frames(30);
    }
    // Tests compare this with a value read beforehand instead of with a fixed total, so progress
    // that is already there does not matter.
    int64_t fires_counted() { return AchievementManager::instance()->get_progress(AchievementManager::FIRES); }
};

// ---- Fire ----

TEST_F(WorldPiecesTest, ADouseOfFourOnTwentyShrinksToFourFifthsOverTheShrinkTime) {
    Fire* fire = place<Fire>({300, FLOOR_Y});
    run_frames(1);
    douse_as_water(*fire, 4.0);
    EXPECT_DOUBLE_EQ(fire->strength(), 16.0);
    run_frames(6);  // 0.1 s of 0.12 s
    // Strength 16 of 20 gives a target scale of 0.8. A shrink at constant speed would still be at
    // 1 - 0.2 * 0.1 / 0.12 = 0.833 here, so the bound of 0.81 also requires a shrink that is quick
    // at first and slows toward its end.
    EXPECT_LT(fire->scale().x, 0.81f);
    EXPECT_GT(fire->scale().x, 0.8f) << "still on its way";
    // Eight frames are 0.133 s in all, past the 0.12 s shrink, so the scale must now rest on its
    // target.
    run_frames(2);
    EXPECT_FLOAT_EQ(fire->scale().x, 0.8f);
    EXPECT_FLOAT_EQ(fire->scale().y, 0.8f);
}

TEST_F(WorldPiecesTest, AFireGrowsBackAtItsRateAfterQuietAndADouseRestartsTheQuiet) {
    Fire* fire = place<Fire>({300, FLOOR_Y});
    run_frames(1);
    douse_as_water(*fire);
    douse_as_water(*fire);  // 12 of 20
    run_seconds(1.0);
    douse_as_water(*fire, 2.0);  // 10, the quiet starts over
    // Counted from the first two douses this is 2.4 s, long enough for regrowth to have begun. A
    // strength of exactly 10 therefore shows that the third douse restarted the wait.
    run_seconds(1.4);
    EXPECT_DOUBLE_EQ(fire->strength(), 10.0) << "1.4 s of 1.5 s quiet";
    // These 0.1 s complete the 1.5 s of quiet. The following second adds 6, from 10 to 16; one
    // frame adds 0.1, so the tolerance of 0.15 forgives being a single frame off.
    run_frames(6);
    run_seconds(1.0);
    EXPECT_NEAR(fire->strength(), 16.0, 0.15) << "6 per second once the quiet is over";
    EXPECT_NEAR(fire->scale().x, fire->strength() / 20.0, 1e-6) << "the size follows at once";
    // Two more seconds would add 12 and reach 28 without the cap at 20.
    run_seconds(2.0);
    EXPECT_DOUBLE_EQ(fire->strength(), 20.0) << "never above its maximum";
    EXPECT_FLOAT_EQ(fire->scale().x, 1.0f);
}

TEST_F(WorldPiecesTest, AFireGoesOutOnTheFifthDouseCountsOnceAndIsFreed) {
    const int64_t before = fires_counted();
    Fire* fire = place<Fire>({300, FLOOR_Y});
    engine::WeakRef<Fire> link(fire);
    run_frames(1);
    // Four douses of 4 leave 4 of 20, a ratio of 0.2. All the douses in this test land within one
    // frame, before the fire can shrink or be freed.
    for (int i = 0; i < 4; ++i) douse_as_water(*fire);
    EXPECT_FALSE(fire->is_out()) << "0.2 of its strength is above 0.15";
    douse_as_water(*fire);
    EXPECT_TRUE(fire->is_out());
    // A fire that is out still exists while it shrinks, so late droplets can still reach it. They
    // must not count it a second time.
    douse_as_water(*fire);
    douse_as_water(*fire);
    EXPECT_EQ(fires_counted(), before + 1);
    run_frames(2);
    EXPECT_FALSE(fire->damage_area->monitoring());
    // Twelve frames, 0.2 s, have now passed since it went out, which covers the 0.12 s shrink.
    // From here the raw pointer may dangle and the WeakRef is what can be asked.
    run_frames(10);
    EXPECT_EQ(link.get(), nullptr) << "freed after shrinking away";
    EXPECT_EQ(fires_counted(), before + 1);
}

TEST_F(WorldPiecesTest, StandingInAFireBurnsAtOnceAndAgainWhenTheHerosProtectionEnds) {
    spawn_hero({300, FLOOR_Y - 40});
    run_frames(1);
    // Health is read before the fire exists, so the first burn cannot already be part of the
    // starting value.
    const int full = record().current_health;
    Fire* fire = place<Fire>({300, FLOOR_Y});
    ASSERT_TRUE(run_until([&] { return record().current_health < full; }, 120)) << "burnt on entry";
    EXPECT_EQ(record().current_health, full - 2);
    // Knocked straight up, he lands back in the fire; the fire keeps trying every 0.1 s and
    // burns again once his 2 s of protection are over.
    run_seconds(Player::UNVULNERABLE_TIME_SEC + 0.5);
    (void)fire;
    // Two burns of 2 each. The wait ends 0.5 s after the first protection does, too soon for a
    // third burn, since the second one protects him for another 2 s.
    EXPECT_EQ(record().current_health, full - 4);
}

TEST_F(WorldPiecesTest, AFireThatIsOutNeverBurnsEvenWhileItShrinks) {
    Fire* fire = place<Fire>({300, FLOOR_Y});
    run_frames(1);
    // 3 / 20 is exactly the threshold of 0.15, so this also pins down that a fire at the threshold
    // counts as out, not just one below it.
    fire->douse(17.0);  // 3 of 20: out
    ASSERT_TRUE(fire->is_out());
    engine::WeakRef<Fire> link(fire);
    spawn_hero({300, FLOOR_Y - 1});
    const int full = record().current_health;
    // Four frames are 0.067 s, within the 0.12 s shrink. The hero therefore overlaps a fire that
    // is still there, and the check does not pass merely because the fire is gone.
    run_frames(4);
    ASSERT_NE(link.get(), nullptr) << "still shrinking";
    EXPECT_FALSE(fire->is_player_inside());
    run_frames(12);
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_EQ(record().current_health, full);
}

// ---- Lift ----

class LiftTest : public WorldPiecesTest {
protected:
    // A lift at x 100 whose floor top is at y 150 over the ground, its top 100 px higher, a
    // wall just right of it with the side marker, and the hero standing on it.
    void build() {
        add_block({117, 0, 16, FLOOR_Y});
        add_marker("LiftTop", {100, 50});
        add_marker("LiftSide", {116, 150});
        lift = place<Lift>({100, 150}, [](Lift& l) {
            l.top_point = "../LiftTop";
            l.side_point = "../LiftSide";
        });
        spawn_hero({104, 149});
        run_seconds(0.5);
        ASSERT_TRUE(hero->is_on_floor());
    }
    // Height is read from the moving body, the part that carries the hero.
    float floor_y() const { return lift->move_body->global_position().y; }
    Lift* lift = nullptr;
};

TEST_F(LiftTest, ItCoversExactlyFiftyPixelsASecondInWholePixelSteps) {
    build();
    become_armoured();
    ASSERT_FLOAT_EQ(floor_y(), 150);
    input().action_press("right");
    float last = floor_y();
    int moved_steps = 0;
    for (int step = 0; step < 60; ++step) {
        run_frames(1);
        const float moved = last - floor_y();
        // 50 px per second is 5/6 px per step. To move by whole pixels and still keep that speed,
        // the lift has to carry the fraction over: 5 px in 6 steps, so 50 of these 60 steps move
        // by one pixel and 10 stand still.
        EXPECT_TRUE(moved == 0.0f || moved == 1.0f) << "step " << step << " moved " << moved;
        EXPECT_EQ(floor_y(), std::round(floor_y())) << "whole pixels";
        moved_steps += moved > 0 ? 1 : 0;
        last = floor_y();
    }
    EXPECT_FLOAT_EQ(floor_y(), 100) << "50 px in 60 steps";
    EXPECT_EQ(moved_steps, 50);
    EXPECT_TRUE(lift->is_sound_on());
    EXPECT_NEAR(hero->global_position().y, floor_y(), 1.0f) << "he rides along";
    // At 50 px per second this would cover 75 px, but just 50 are left up to the marker at y 50,
    // so the lift has to stop there.
    run_seconds(1.5);
    EXPECT_FLOAT_EQ(floor_y(), 50) << "it stops at the top";
    EXPECT_FALSE(lift->is_sound_on()) << "silent at rest";
    input().action_release("right");
    run_frames(5);
    EXPECT_GT(floor_y(), 50) << "sinks back when he stops pushing";
    EXPECT_FALSE(lift->is_sound_on()) << "sinking is silent";
    // Sinking all 100 px within this time takes at least about 34 px per second, and the lift must
    // come to rest at its starting height.
    run_seconds(3.0);
    EXPECT_FLOAT_EQ(floor_y(), 150);
}

TEST_F(LiftTest, OnlyTheArmouredHeroPushingTowardItsSideWithoutCrouchingLiftsIt) {
    build();
    struct Case {
        const char* what;
        bool armoured;
        const char* push;
        bool crouch;
        bool rises;
    };
    // The plain case has to come first: once the hero has changed form he stays armoured for the
    // remaining cases.
    const Case cases[] = {
        {"plain form pushing", false, "right", false, false},
        {"armoured, standing still", true, nullptr, false, false},
        {"armoured, pushing away", true, "left", false, false},
        {"armoured, pushing and crouching", true, "right", true, false},
        {"armoured, pushing toward the side", true, "right", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.armoured && hero->current_form != Player::Form::MEKK) become_armoured();
        // An earlier case may have walked him off the lift, so he is put back just above its
        // floor.
        hero->set_global_position({104, floor_y() - 1});
        run_frames(2);
        if (c.push) input().action_press(c.push);
        if (c.crouch) input().action_press("crouch");
        // 12 frames are 0.2 s, enough for a climb of about 10 px.
        run_frames(12);
        EXPECT_EQ(floor_y() < 150, c.rises);
        EXPECT_EQ(lift->is_sound_on(), c.rises);
        for (const char* action : {"left", "right", "crouch"}) input().action_release(action);
        // The lift sinks back to its start before the next case, as the check for rising compares
        // with y 150.
        run_seconds(1.0);
        ASSERT_FLOAT_EQ(floor_y(), 150);
    }
}

TEST_F(WorldPiecesTest, ALiftWithoutItsMarkersWarnsNamingItAndIsLeftOut) {
    // The capture has to begin before the lift is placed, since the warning is logged during
    // placement. The lift itself is gone a frame later, hence the WeakRef.
    engine::ScopedLogCapture log;
    engine::WeakRef<Lift> lift(place<Lift>({100, 150}, [](Lift& l) {
        l.set_name("ShaftLift");
        l.top_point = "../Nowhere";
    }));
    EXPECT_TRUE(log.has_warning("lift 'ShaftLift'"));
    run_frames(1);
    EXPECT_EQ(lift.get(), nullptr);
}

// ---- Falling platform ----

TEST_F(WorldPiecesTest, APlatformShakesOnEachTouchAndFallsWhenTheFirstCountdownEnds) {
    FallingPlatform* platform = place<FallingPlatform>({300, 150});
    engine::WeakRef<FallingPlatform> link(platform);
    spawn_hero({300, 140});
    ASSERT_TRUE(run_until([&] { return platform->animator->animation() == "start"; }, 60));
    run_seconds(1.0);
    // Off and back on: shaking again, but the first countdown still decides.
    hero->set_global_position({400, FLOOR_Y - 1});
    run_frames(5);
    // The animation is set back by hand, so seeing "start" again proves that the second landing
    // triggered it.
    platform->animator->play("platform");
    hero->set_global_position({300, 140});
    ASSERT_TRUE(run_until([&] { return platform->animator->animation() == "start"; }, 60));
    EXPECT_FALSE(platform->has_fallen());
    ASSERT_TRUE(run_until([&] { return platform->has_fallen(); }, 3 * 60));
    EXPECT_EQ(platform->collision_layer(), 0u) << "nothing stands on it";
    EXPECT_EQ(platform->collision_mask(), 0u) << "it drops through everything";
    EXPECT_EQ(platform->z_index(), FallingPlatform::FALLING_Z_INDEX);
    run_seconds(1.0);
    EXPECT_GT(platform->global_position().y, 160) << "it falls";
    // With the second before it this makes 3.1 s since the fall, just past the 3 s after which the
    // platform is freed.
    run_seconds(2.1);
    EXPECT_EQ(link.get(), nullptr) << "freed 3 s after the fall";
}

// ---- Clouds ----

TEST_F(WorldPiecesTest, CloudsDriftLeftAtFifteenPixelsASecondWhileMoving) {
    Clouds* clouds = place<Clouds>({0, 20});
    run_seconds(1.0);
    // One frame of drift is 0.25 px, so the tolerance of 0.3 allows for a single frame more or
    // less.
    EXPECT_NEAR(clouds->motion_offset.x, -15.0f, 0.3f);
    clouds->move = false;
    run_seconds(1.0);
    EXPECT_NEAR(clouds->motion_offset.x, -15.0f, 0.3f);
    ASSERT_GT(clouds->motion_mirroring.x, 0.0f);
    clouds->move = true;
    // Without wrapping, 20 more seconds would bring the offset to about -315.
    run_seconds(20.0);
    EXPECT_LE(std::abs(clouds->motion_offset.x), clouds->motion_mirroring.x) << "kept within one period";
}

// ---- Map input ----

TEST_F(WorldPiecesTest, ObjectsWithBadMapPropertiesAreLeftOutWithAWarningNamingThem) {
    // Three objects each carry something unusable: a text and a ratio of 2.0 for the fire, a
    // reference to an absent object for the lift, a negative time for the platform. The fourth is
    // valid and shows that its neighbours' faults do not spread.
    const char* map_text = R"({"type":"map","orientation":"orthogonal","width":4,"height":4,"tilewidth":8,"tileheight":8,
      "tilesets":[],"layers":[{"type":"objectgroup","name":"Objects","objects":[
        {"id":1,"name":"WetFire","type":"entities/world/enviroment/fire/fire","x":8,"y":8,"point":true,
         "properties":[{"name":"health","type":"string","value":"lots"},{"name":"extinguish_ratio","type":"float","value":2.0}]},
        {"id":2,"name":"LostLift","type":"entities/world/enviroment/lift","x":16,"y":8,"point":true,
         "properties":[{"name":"top_point","type":"object","value":99}]},
        {"id":3,"name":"SlowPlatform","type":"entities/world/enviroment/falling_platform","x":24,"y":8,"point":true,
         "properties":[{"name":"fall_timer","type":"int","value":-2}]},
        {"id":4,"name":"GoodFire","type":"entities/world/enviroment/fire/fire","x":32,"y":8,"point":true,
         "properties":[{"name":"health","type":"float","value":30.0}]}]}]})";
    engine::ScopedLogCapture log;
    const auto map = engine::TiledMap::parse(map_text, "bad_objects.tmj");
    ASSERT_TRUE(map);
    auto root = engine::MapBuilder::build(*map);
    ASSERT_TRUE(root);
    // Both bad properties of the same object are reported, so the first one does not end the
    // checking of the rest.
    EXPECT_TRUE(log.has_warning("object 1 ('WetFire'): property 'health' skipped"));
    EXPECT_TRUE(log.has_warning("object 1 ('WetFire'): property 'extinguish_ratio' skipped"));
    EXPECT_TRUE(log.has_warning("object 2 property 'top_point' refers to missing object 99"));
    EXPECT_TRUE(log.has_warning("object 3 ('SlowPlatform'): property 'fall_timer' skipped"));
    for (const char* name : {"WetFire", "LostLift", "SlowPlatform"}) {
        SCOPED_TRACE(name);
        // The skipped-property warnings have "'):" after the name, while this text needs "', ". It
        // can therefore be matched only by a separate notice about the object itself.
        EXPECT_TRUE(log.has_warning(std::string("('") + name + "', ")) << "a left-out notice naming it";
        EXPECT_EQ(root->find_child(name), nullptr) << "left out";
    }
    auto* fire = dynamic_cast<Fire*>(root->find_child("GoodFire"));
    ASSERT_NE(fire, nullptr) << "the rest of the map stays";
    EXPECT_DOUBLE_EQ(fire->health, 30.0);
}

}  // namespace
}  // namespace game::testing
