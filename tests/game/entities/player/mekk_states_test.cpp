// The armoured-form states in the test level, played through the input map frame by frame:
// the turn and its animation, the sprint after a double tap, the grace time after rolling off a
// ledge, take-off and every end of a flight, the flight's energy during a camera pan, the
// special idles, the shot presses of every state, the crouch's shapes, dropping through a thin
// platform and the change back under a low beam, hits and the change back into the plain form.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/animation_player.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/player_energy_controller.h"
#include "game/entities/player/speech_bubble.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/mekk/mekk_fall.h"
#include "game/entities/player/state_machine/states/mekk/mekk_fly.h"
#include "game/entities/player/state_machine/states/mekk/mekk_idle.h"
#include "engine/audio/audio_stream_player.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "tests/game/entities/player/hero_level_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Places of the test level: open floor under a high block and open air beside the wall in the
// third room; the pool, the low beam, the thin platform, the plateau and its ledge in the
// fourth and fifth.
constexpr float GROUND_Y = 208;
// Heights are pixels with y growing downward, so a smaller number is higher: the thin platform at
// 176 lies 32 px above GROUND_Y and the plateau at 160 lies 48 px above it. Positions given to
// `place` are those of the feet, which is why the ground heights can be used as they are.
constexpr float OPEN_FLOOR_X = 700;
constexpr float OPEN_AIR_X = 538;
constexpr float POOL_X = 856, POOL_SURFACE_Y = 172;
constexpr float LOW_BEAM_X = 936;
constexpr float THIN_PLATFORM_X = 1080, THIN_PLATFORM_Y = 176;
constexpr float PLATEAU_Y = 160, LEDGE_X = 1168;

// SetUp brings the hero into the armour once, through the real change of form. After that `place`
// brings him back to a known stand as often as a test needs it, so one test can run many cases
// without loading the level again. `shots`, `aim_point` and `aim` are filled from the event bus,
// so the tests see what the game announces and not the inside of the weapon.
class MekkStatesTest : public HeroLevelFixture {
protected:
    // MEKKANAUT_MEKK_SHOTS=<folder> keeps a picture of every 10th frame of each test. The hero
    // has the flight and sprint upgrades and starts each test in the armoured form.
    void SetUp() override {
        load_test_level("MEKKANAUT_MEKK_SHOTS", 10, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A failed ASSERT in load_test_level only returns from that function. Without this check
        // SetUp would go on and use a hero who may not be there.
        if (HasFatalFailure()) return;
        EventBus* bus = EventBus::instance();
        bus->on_player_weapon_fire.connect([this] { ++shots; });
        bus->on_player_weapon_fire_point_changed.connect([this](engine::Node2D* point, Vec2 direction) {
            aim_point = point;
            aim = direction;
        });
        // The upgrades live in the global player record, not in the hero, and `place` does not
        // touch them. A test that switches one off has to switch it on again itself before its
        // next case.
        PlayerData& data = *Global::instance()->player_data;
        for (auto upgrade : {Global::UpgradeType::FLY, Global::UpgradeType::SPRINT}) {
            data.upgrades[static_cast<int>(upgrade)].set("done", true);
        }
        place_plain({OPEN_FLOOR_X, GROUND_Y});
        // The key is held until the armoured idle is reached and only then let go. The two frames
        // after it let the release go through before the test body starts.
        input().action_press("form_toggle");
        ASSERT_TRUE(run_until([this] { return state() == "MekkIdle"; }, 120));
        input().action_release("form_toggle");
        run_frames(2);
    }

    PlayerEnergyController& energy() const { return *hero()->energy_controller; }
    // The energy is filled up first and the difference then spent, so the result does not depend
    // on what was left before. With a maximum of 100, a value of 21 spends 79. A value at or above
    // the maximum leaves the hero full. Call it after `place`, which sets 100 itself.
    void set_energy(double value) {
        energy().restore_energy(energy().max_energy);
        if (value < energy().max_energy) energy().spend_energy(energy().max_energy - value);
    }
    // The state is forced, not reached by play, and three frames let the hero settle on the floor.
    // Unlike `place`, this neither lets go of held actions nor clears the recorded states and
    // shots.
    void place_plain(Vec2 at) {
        teleport(at);
        machine().change_state(machine().tolvin_idle_state);
        run_frames(3);
    }
    // The armoured hero standing (or, in the air, starting to fall) at `at`, with full energy,
    // facing right, nothing held.
    void place(Vec2 at, bool settle = true) {
        // The order matters. Letting go of the keys runs one frame, so it comes before the
        // teleport and the hero spends that frame at his old place. The records are cleared after
        // the state change, so the tests count only what happens from here on. Health, upgrades,
        // the current weapon and the time he cannot be hurt are left as they were.
        release_all();
        teleport(at);
        hero()->flip(true);
        hero()->is_sprinting = false;
        hero()->is_firing = false;
        hero()->fly_cooldown_timer = 0;
        hero()->jumps = 0;
        set_energy(100);
        machine().change_state(machine().mekk_idle_state);
        forget_states();
        shots = 0;
        // Without `settle` no frame has run since the state change: the hero is still in MekkIdle
        // even in mid-air, and the caller has to run the frames in which he starts to fall.
        if (settle) run_frames(3);
    }
    // Covers the actions these tests hold, so no key of one case reaches into the next. It costs
    // one frame, as `release` runs one.
    void release_all() { release({"left", "right", "up", "crouch", "jump", "fly", "fire", "form_toggle"}); }
    // Takes two frames, one with the action down and one with it up. A press right after `tap` is
    // therefore the second of a double tap, two frames after the first, which is how the sprint
    // tests start their sprint.
    void tap(const char* action) {
        input().action_press(action);
        run_frames(1);
        input().action_release(action);
        run_frames(1);
    }
    Vec2 body_size() const { return hero()->collider->shape().size(); }

    int shots = 0;
    // Holds the point and direction of the last change announced. `place` does not reset them, and
    // the pointer stays null until the first notice.
    engine::Node2D* aim_point = nullptr;
    Vec2 aim;
};

// Checks the hero just as SetUp leaves him. The origin is at the feet, so the taller body must not
// shift the height at which he stands.
TEST_F(MekkStatesTest, TheArmourStandsTallerOnTheSameFeet) {
    EXPECT_EQ(hero()->current_form, Player::Form::MEKK);
    EXPECT_EQ(body_size(), Player::MEKK_BODY_SIZE);
    EXPECT_NEAR(hero()->global_position().y, GROUND_Y, 0.5);
    EXPECT_TRUE(hero()->is_on_floor());
    EXPECT_EQ(hero()->sprite->animation(), "mekk_idle");
}

// A direction against the facing turns first, whatever the speed; the turn keeps the speed
// and ends facing the other way, rolling on (or standing when nothing is held).
TEST_F(MekkStatesTest, ADirectionAgainstTheFacingTurnsFromIdleWalkAndSprint) {
    // `hold_after` keeps "left" down until the turn is over. `double_tap` lets go and presses
    // again while the turn is still playing, which must give a sprint once the turn ends and not
    // cut the turn short.
    struct Case {
        const char* from;
        bool hold_after;
        bool double_tap;
        const char* after;
    };
    const Case cases[] = {
        {"MekkIdle", true, false, "MekkWalk"},
        {"MekkWalk", true, false, "MekkWalk"},
        {"MekkSprint", true, false, "MekkWalk"},
        {"MekkWalk", false, false, "MekkIdle"},
        {"MekkIdle", true, true, "MekkSprint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.hold_after ? " held" : " let go") + (c.double_tap ? ", tapped twice" : ""));
        // Starting at x = 640 leaves room to pick up speed to the right before the turn.
        place({OPEN_FLOOR_X - 60, GROUND_Y});
        if (std::string(c.from) == "MekkWalk") {
            input().action_press("right");
            ASSERT_TRUE(run_until([&] { return hero()->velocity.x >= 50; }, 60));
            // No frame runs between this release and the press of "left" below, so the hero is
            // still in MekkWalk at full speed when the turn begins. With a frame in between he
            // could already be slowing down.
            input().action_release("right");
        } else if (std::string(c.from) == "MekkSprint") {
            tap("right");
            input().action_press("right");
            // Waiting for more than 80 px/s makes sure he is well above the walking speed of 50,
            // so the turn is tried at a real sprinting speed.
            ASSERT_TRUE(run_until([&] { return state() == "MekkSprint" && hero()->velocity.x > 80; }, 60));
            input().action_release("right");
        }
        ASSERT_EQ(state(), c.from);
        const float speed = hero()->velocity.x;
        input().action_press("left");
        run_frames(1);
        ASSERT_EQ(state(), "MekkWalkTurn");
        EXPECT_EQ(hero()->animator->current_animation(), "mekk_turn_left");
        // With the frame above, three frames have passed since the press. An exactly equal speed
        // shows that the turn neither brakes nor speeds him up.
        run_frames(2);
        EXPECT_FLOAT_EQ(hero()->velocity.x, speed) << "the turn keeps the old speed";
        EXPECT_EQ(hero()->facing(), 1) << "still facing the old way";
        if (!c.hold_after) input().action_release("left");
        if (c.double_tap) {
            // The first press is three frames old here. One frame without it and the new press
            // make the second tap come four frames after the first, still inside the turn.
            input().action_release("left");
            run_frames(1);
            input().action_press("left");
        }
        ASSERT_TRUE(run_until([&] { return state() != "MekkWalkTurn"; }, 60));
        EXPECT_EQ(state(), c.after);
        EXPECT_EQ(hero()->facing(), -1) << "the turn ends facing the other way";
        // Forty frames are enough for a wrong facing to start another turn. The count covers the
        // whole case because `place` emptied the list.
        run_frames(40);
        EXPECT_EQ(std::count(states.begin(), states.end(), "MekkWalkTurn"), 1) << "no second turn";
        if (c.hold_after) {
            EXPECT_LT(hero()->velocity.x, 0) << "rolling the new way";
        }
    }
}

TEST_F(MekkStatesTest, ADoubleTapSprintsOnEnergyUntilLetGoOrEmpty) {
    place({OPEN_FLOOR_X - 80, GROUND_Y});
    tap("right");
    input().action_press("right");
    run_frames(2);
    ASSERT_EQ(state(), "MekkSprint");
    EXPECT_TRUE(hero()->is_sprinting);
    // Read after the sprint has begun, so the frames of the double tap do not count. Half a second
    // at 10 a second then takes 5.
    const double before = energy().current_energy;
    run_seconds(0.5);
    EXPECT_NEAR(energy().current_energy, before - 5, 0.5) << "10 energy a second";
    EXPECT_GT(hero()->velocity.x, 100) << "faster than walking";
    input().action_release("right");
    run_frames(1);
    EXPECT_EQ(state(), "MekkWalk") << "letting go ends the sprint";
    EXPECT_FALSE(hero()->is_sprinting);

    // Running dry.
    place({OPEN_FLOOR_X - 80, GROUND_Y});
    // Set after `place`, which would fill the energy up again. 11 is just above the cost of 10, so
    // the sprint may start, and it lasts about 11 / 10 = 1.1 s or 66 frames, inside the 90 allowed
    // below.
    set_energy(11);
    tap("right");
    input().action_press("right");
    run_frames(2);
    ASSERT_EQ(state(), "MekkSprint");
    ASSERT_TRUE(run_until([&] { return state() != "MekkSprint"; }, 90)) << "a little over a second on 11";
    EXPECT_EQ(state(), "MekkWalk");
    EXPECT_NEAR(energy().current_energy, 0, 1e-9);

    // No sprint while the energy is at its cost or below.
    place({OPEN_FLOOR_X - 80, GROUND_Y});
    // The limit itself does not count: 10 is refused where 11 above was enough. The same double
    // tap then gives a plain walk.
    set_energy(10);
    tap("right");
    input().action_press("right");
    run_frames(5);
    EXPECT_EQ(state(), "MekkWalk");
}

TEST_F(MekkStatesTest, SprintSpendsNothingWhileInputIsLocked) {
    place({OPEN_FLOOR_X - 80, GROUND_Y});
    tap("right");
    input().action_press("right");
    run_frames(2);
    ASSERT_EQ(state(), "MekkSprint");
    // "right" stays held under the lock, so only the lock can stop him. Half a second of sprinting
    // would cost 5 energy, yet the comparison below is exact: not even one frame may be charged.
    Global::instance()->set_input_locked(true);
    const double before = energy().current_energy;
    run_seconds(0.5);
    EXPECT_EQ(state(), "MekkSprint") << "the sprint rolls to a stop but stays while locked";
    EXPECT_DOUBLE_EQ(energy().current_energy, before);
    Global::instance()->set_input_locked(false);
}

// Rolling off the plateau's ledge leaves 0.2 s in which "jump" still jumps; a fall after a
// jump gives none.
TEST_F(MekkStatesTest, RollingOffALedgeLeavesAGraceTimeAJumpDoesNot) {
    struct Case {
        double after_sec;
        bool jumps;
    };
    // The two waits lie on either side of the 0.2 s: at 60 frames a second about 9 and 15 frames
    // against 12.
    for (const Case c : {Case{0.15, true}, Case{0.25, false}}) {
        SCOPED_TRACE(c.after_sec);
        // The placing is handed over as a function because the helper does it first, then rolls
        // him the 14 px to the ledge and waits for MekkFall. The wait is counted from that state,
        // not from the key press.
        EXPECT_EQ(jumps_after_leaving_ledge([&] { place({LEDGE_X - 14, PLATEAU_Y}); }, c.after_sec, "MekkFall", "MekkJump"),
                  c.jumps);
        if (c.jumps) {
            // The speed was recorded as the state changed, before gravity took its share of a
            // frame, so the tolerance can be this tight. `place` cleared the list, so the entry
            // found is from this case.
            EXPECT_NEAR(vy_on_entry("MekkJump"), -200, 0.01) << "the full kick";
        }
    }
    place({OPEN_FLOOR_X, GROUND_Y});
    input().action_press("jump");
    run_frames(1);
    ASSERT_EQ(state(), "MekkJump");
    // The key has to be up before it can be pressed anew. The second press comes as soon as the
    // fall begins, well inside 0.2 s, so it is refused because he jumped and not because the time
    // had run out.
    input().action_release("jump");
    ASSERT_TRUE(run_until([&] { return state() == "MekkFall"; }, 60));
    input().action_press("jump");
    run_frames(1);
    EXPECT_EQ(state(), "MekkFall") << "no second jump after a jump";
    EXPECT_GT(hero()->velocity.y, 0);
}

TEST_F(MekkStatesTest, AJumpPressedJustBeforeLandingJumpsAndCarriesTheSprint) {
    place({OPEN_FLOOR_X - 80, GROUND_Y});
    tap("right");
    input().action_press("right");
    run_frames(2);
    ASSERT_EQ(state(), "MekkSprint");
    input().action_press("jump");
    run_frames(1);
    ASSERT_EQ(state(), "MekkJump");
    EXPECT_TRUE(hero()->is_sprinting);
    input().action_release("jump");
    ASSERT_TRUE(run_until([&] { return state() == "MekkFall"; }, 60));
    // Waits until the height left is no more than he falls in 0.08 s at his present speed. At 150
    // px/s that is 12 px, or about five frames before the floor. The press then comes in the air
    // and has to be remembered until he lands.
    ASSERT_TRUE(run_until([&] { return GROUND_Y - hero()->global_position().y <= hero()->velocity.y * 0.08; }, 60));
    input().action_press("jump");
    // Either sign of the landing will do, since the jump may take him off the floor in the same
    // frame in which he reached it.
    ASSERT_TRUE(run_until([&] { return hero()->is_on_floor() || state() == "MekkJump"; }, 30));
    run_frames(1);
    EXPECT_EQ(state(), "MekkJump") << "the buffered press jumps on landing";
    EXPECT_TRUE(hero()->is_sprinting) << "and the sprint carries on";
    EXPECT_FALSE(saw("MekkLanding"));
}

// Take-off needs a "fly" press in the air, the flight upgrade, energy above the flight cost,
// no water and no cool-down.
TEST_F(MekkStatesTest, FlightStartsOnlyInTheAirWithUpgradeEnergyAndNoCoolDown) {
    // `setup` runs after `place`, so it changes one condition on a hero who otherwise has full
    // energy, the upgrade and no cool-down. The "fly" press that follows is the same in each case.
    struct Case {
        const char* what;
        std::function<void()> setup;
        bool flies;
    };
    PlayerData& data = *Global::instance()->player_data;
    const Case cases[] = {
        {"from a jump", [&] { input().action_press("jump"); run_frames(2); }, true},
        {"from a fall", [&] { teleport({OPEN_AIR_X, 120}); run_frames(2); }, true},
        {"on the ground", [] {}, false},
        {"without the upgrade",
         [&] {
             // Only this entry of the global record is switched off. The loop below switches it on
             // again after each case.
             data.upgrades[static_cast<int>(Global::UpgradeType::FLY)].set("done", false);
             input().action_press("jump");
             run_frames(2);
         },
         false},
        {"with the energy at the cost", [&] { set_energy(20); input().action_press("jump"); run_frames(2); }, false},
        {"during the cool-down",
         [&] {
             input().action_press("jump");
             run_frames(2);
             // Set only once he is in the air, because standing on the floor clears the timer and
             // the case would then test nothing.
             hero()->fly_cooldown_timer = 0.5;
         },
         false},
        {"in water", [&] { teleport({POOL_X, 196}); run_until([&] { return hero()->is_in_water; }, 60); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place({OPEN_FLOOR_X, GROUND_Y});
        c.setup();
        input().action_press("fly");
        run_frames(1);
        EXPECT_EQ(state() == "MekkFly", c.flies) << state();
        data.upgrades[static_cast<int>(Global::UpgradeType::FLY)].set("done", true);
        release_all();
        // He has to be down again before the next case, whether he flew, fell or jumped in this
        // one.
        ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 300));
    }
}

TEST_F(MekkStatesTest, FlightRisesGlidesAndEndsOnTheFloorCrouchEmptyOrWater) {
    // Leaves "fly" held, so each flight begins by rising unless the test lets go. The two frames
    // before the press take him off the idle into a fall, as take-off is refused on the ground.
    // `place` inside it refills the energy and empties the list of states.
    const auto take_off = [&](Vec2 at) {
        place(at, false);
        run_frames(2);
        input().action_press("fly");
        run_frames(1);
        ASSERT_EQ(state(), "MekkFly");
    };
    // Holding "fly" rises at 50 px/s, letting go glides down at 20 px/s.
    take_off({OPEN_AIR_X, 120});
    auto* fly = dynamic_cast<MekkFly*>(machine().mekk_fly_state);
    ASSERT_TRUE(fly->fly_sound_player() && fly->fly_sound_player()->is_playing());
    // Rising makes y smaller, so one second at 50 px/s gives y0 - 50, and the second of gliding
    // after it gives y0 + 20 from the new start.
    float y0 = hero()->global_position().y;
    run_seconds(1);
    EXPECT_NEAR(hero()->global_position().y, y0 - 50, 2) << "rising";
    input().action_release("fly");
    y0 = hero()->global_position().y;
    run_seconds(1);
    EXPECT_NEAR(hero()->global_position().y, y0 + 20, 2) << "gliding";
    EXPECT_EQ(state(), "MekkFly");
    // The floor ends it with a landing.
    take_off({OPEN_AIR_X, 190});
    input().action_release("fly");
    ASSERT_TRUE(run_until([&] { return state() != "MekkFly"; }, 60 * 8));
    EXPECT_EQ(state(), "MekkLanding");
    EXPECT_FALSE(fly->fly_sound_player()->is_playing()) << "the jet stops";

    // "crouch" drops out of the flight with a 1 s cool-down, which the floor clears.
    take_off({OPEN_AIR_X, 120});
    // "fly" is still held here, so "crouch" has to win over it.
    input().action_press("crouch");
    run_frames(1);
    EXPECT_EQ(state(), "MekkFall");
    // The timer was set to 1 s and has already counted down one frame of 1/60 s within the same
    // frame that ended the flight.
    EXPECT_DOUBLE_EQ(hero()->fly_cooldown_timer, 1.0 - 1.0 / 60);
    input().action_release("crouch");
    // "fly" needs a frame up before it can be pressed again. Without that the check below would
    // see a held key and not a new press that the cool-down refuses.
    input().action_release("fly");
    run_frames(1);
    input().action_press("fly");
    run_frames(1);
    EXPECT_EQ(state(), "MekkFall") << "no take-off during the cool-down";
    ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 120));
    EXPECT_DOUBLE_EQ(hero()->fly_cooldown_timer, 0) << "standing on the floor clears it";

    // Running out of energy.
    take_off({OPEN_AIR_X, 60});
    // Just above the cost of 20, so the flight lasts about 21 / 20 = 1.05 s or 63 frames of the 90
    // allowed. "fly" stays held throughout, and the count below shows that the held key does not
    // start a second flight.
    set_energy(21);
    ASSERT_TRUE(run_until([&] { return state() != "MekkFly"; }, 90));
    EXPECT_EQ(state(), "MekkFall");
    EXPECT_NEAR(energy().current_energy, 0, 1e-9);
    EXPECT_LE(std::count(states.begin(), states.end(), "MekkFly"), 1);

    // Gliding into the pool: the water sensor ends the flight.
    take_off({POOL_X, POOL_SURFACE_Y - 8});
    input().action_release("fly");
    ASSERT_TRUE(run_until([&] { return state() != "MekkFly"; }, 120));
    EXPECT_EQ(state(), "MekkFall");
    EXPECT_LT(hero()->global_position().y, POOL_SURFACE_Y + 4) << "at the surface";
}

// The flight's energy drains while the camera pans the hero into the next room and while input
// is locked; the vertical pan holds him still.
TEST_F(MekkStatesTest, FlightSpendsEnergyWhileTheCameraPansAndInputIsLocked) {
    place({OPEN_AIR_X, 120}, false);
    run_frames(2);
    input().action_press("fly");
    run_frames(1);
    ASSERT_EQ(state(), "MekkFly");
    // The start of the pan is announced by hand on the event bus, with an upward direction, so the
    // hero's reaction is tested without a real change of room. "fly" stays held, yet his position
    // must not change at all.
    EventBus::instance()->camera_on_camera_start_tween.emit({0, -1});
    Global::instance()->set_input_locked(true);
    const double before = energy().current_energy;
    const Vec2 at = hero()->global_position();
    run_seconds(1);
    EXPECT_NEAR(energy().current_energy, before - 20, 0.5) << "20 energy a second all along";
    EXPECT_EQ(hero()->global_position(), at) << "held still while the camera moves";
    EXPECT_EQ(state(), "MekkFly");
    Global::instance()->set_input_locked(false);
    // The matching end has to be sent as well, since he is held until the pan is over. In the 30
    // frames after it he rises at up to 50 px/s, about 25 px.
    EventBus::instance()->camera_on_camera_end_tween.emit({0, -1});
    run_frames(30);
    EXPECT_LT(hero()->global_position().y, at.y) << "flying on after the pan";
}

TEST_F(MekkStatesTest, StandingAloneSixSecondsPlaysASpecialIdleNeverTheSameTwiceRunning) {
    place({OPEN_FLOOR_X, GROUND_Y});
    auto* idle = dynamic_cast<MekkIdle*>(machine().mekk_idle_state);
    ASSERT_NE(idle, nullptr);
    // Together these waits come to 6.1 s, besides the three frames `place` runs, so the first
    // check lies before the 6 s and the second just after.
    run_seconds(5.8);
    EXPECT_FALSE(idle->is_special_idle_playing());
    run_seconds(0.3);
    ASSERT_TRUE(idle->is_special_idle_playing()) << "after 6 s";
    // Shorter waits, to see a run of them.
    idle->special_idle_wait_time = 0.2;
    std::vector<std::string> played{idle->last_special_idle()};
    // Looks once a frame and adds a name when a special is playing that differs from the last one
    // noted, until twelve are collected or 40 s are over. Those twelve must contain each name of
    // the state's list.
    ASSERT_TRUE(run_until([&] {
        if (idle->is_special_idle_playing() && idle->last_special_idle() != played.back()) {
            played.push_back(idle->last_special_idle());
        }
        return played.size() >= 12;
    }, 60 * 40));
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
    for (const char* special : MekkIdle::SPECIAL_IDLE_ANIMATIONS) {
        EXPECT_NE(std::find(played.begin(), played.end(), special), played.end()) << special;
    }
    // A repeat would not show in `played`: each special ends in the idle before the next.
    ASSERT_TRUE(run_until([&] { return idle->is_special_idle_playing(); }, 60));
    input().action_press("up");
    run_frames(2);
    EXPECT_FALSE(idle->is_special_idle_playing()) << "up cuts it";
    EXPECT_EQ(hero()->sprite->animation(), "mekk_idle_fire_up");
    input().action_release("up");
    ASSERT_TRUE(run_until([&] { return idle->is_special_idle_playing(); }, 60));
    Global::instance()->set_input_locked(true);
    run_frames(2);
    EXPECT_FALSE(idle->is_special_idle_playing()) << "a lock cuts it";
    EXPECT_EQ(hero()->sprite->animation(), "mekk_idle");
    // Five times the shortened wait of 0.2 s, so a special would have started long before if the
    // lock did not hold it back.
    run_seconds(1);
    EXPECT_FALSE(idle->is_special_idle_playing()) << "none while locked";
    Global::instance()->set_input_locked(false);
    // The bubble is shown by hand, so the check does not depend on which special was playing. The
    // state change then has to hide it on the way out.
    hero()->speech_bubble->show();
    machine().change_state(machine().mekk_walk_state);
    EXPECT_FALSE(hero()->speech_bubble->visible()) << "leaving the idle hides the bubble";
}

// One notice per press of "fire" in each of the nine states that shoot, none in the other
// four; a key repeat is no press.
TEST_F(MekkStatesTest, EveryShootingStateTurnsAFirePressIntoOneShotNotice) {
    struct Case {
        const char* state;
        std::function<void()> enter;
        int shots;
        // A shot in the air ends a sprint the jump carried.
        bool ends_sprint = false;
    };
    // These build the `enter` functions of the table. `s` is captured by value because the
    // parameter is gone by the time the function runs.
    const auto enter = [&](PlayerBaseState* s) { return [&, s] { machine().change_state(s); }; };
    const auto air = [&](PlayerBaseState* s) {
        return [&, s] {
            // The hero is moved into the open air before the state is entered, because on the
            // floor a fall or a flight would give way to a landing.
            teleport({OPEN_AIR_X, 100});
            machine().change_state(s);
        };
    };
    PlayerStateMachine& m = machine();
    // The dead state has to stay last: the hero cannot be brought back from it, and the loop
    // returns there.
    const Case cases[] = {
        {"MekkIdle", [] {}, 1},
        {"MekkWalk", [&] { input().action_press("right"); run_frames(1); }, 1},
        {"MekkWalkTurn", enter(m.mekk_walk_turn_state), 1},
        {"MekkSprint", [&] { tap("right"); input().action_press("right"); run_frames(2); }, 1},
        {"MekkJump", [&] { input().action_press("jump"); run_frames(1); }, 1, true},
        {"MekkFall", air(m.mekk_fall_state), 1, true},
        {"MekkFly", air(m.mekk_fly_state), 1},
        {"MekkLanding", enter(m.mekk_landing_state), 1},
        {"MekkCrouch", [&] { input().action_press("crouch"); run_frames(1); }, 1},
        {"MekkPhoneCall", enter(m.mekk_phone_call_state), 0},
        {"MekkTakeDamage", [&] { hero()->take_damage(1, {1, 0}); }, 0},
        {"MekkToTolvin", enter(m.mekk_to_tolvin_state), 0},
        {"MekkDead", [&] { hero()->kill_player({1, 0}, 0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        place({OPEN_FLOOR_X, GROUND_Y});
        c.enter();
        ASSERT_EQ(state(), c.state);
        // Set only after the state is entered, since `place` cleared it and these cases jump or
        // fall without a run-up.
        if (c.ends_sprint) hero()->is_sprinting = true;
        input().action_press("fire");
        run_frames(1);
        EXPECT_EQ(shots, c.shots);
        if (c.ends_sprint) {
            EXPECT_FALSE(hero()->is_sprinting);
        }
        if (std::string(c.state) == "MekkSprint") {
            EXPECT_EQ(state(), "MekkWalk") << "a shot ends the sprint";
        }
        if (c.shots == 1) {
            // The repeat is built by hand and pushed into the tree, marked as an echo of the key
            // that is still held. The count must stay at 1.
            engine::InputEvent repeat = engine::InputEvent::make_action("fire", true);
            repeat.echo = true;
            tree->push_input(repeat);
            run_frames(1);
            EXPECT_EQ(shots, 1) << "a repeat is no press";
        }
        if (hero()->is_dead) return;  // the last case
        release_all();
        // Undoes what `place` does not: the hit leaves the input locked, and the change of form
        // may have moved him towards the plain form.
        machine().change_state(machine().mekk_idle_state);
        Global::instance()->set_input_locked(false);
        hero()->current_form = Player::Form::MEKK;
    }
}

TEST_F(MekkStatesTest, TheMuzzleFollowsTheStateTheWeaponAndUp) {
    PlayerData& data = *Global::instance()->player_data;
    PlayerStateMachine& m = machine();
    struct Case {
        const char* what;
        Global::WeaponType weapon;
        const char* hold;
        engine::Node2D* point;
        Vec2 direction;
    };
    const Case cases[] = {
        {"idle", Global::WeaponType::LASER, nullptr, m.front_fire_point, {1, 0}},
        {"idle, up", Global::WeaponType::LASER, "up", m.up_fire_point, {0, -1}},
        {"idle, up with the bomb", Global::WeaponType::BOMB, "up", m.front_fire_point, {1, 0}},
        {"crouch", Global::WeaponType::MISSILE, "crouch", m.crouch_fire_point, {1, 0}},
        {"crouch with the bomb", Global::WeaponType::BOMB, "crouch", m.crouch_fire_point, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The weapon is set before `place`, so the hero enters the state with it already in hand.
        data.current_weapon = c.weapon;
        place({OPEN_FLOOR_X, GROUND_Y});
        if (c.hold) input().action_press(c.hold);
        run_frames(2);
        EXPECT_EQ(aim_point, c.point);
        EXPECT_EQ(aim, c.direction);
    }
    release_all();
    input().action_press("left");
    ASSERT_TRUE(run_until([&] { return state() == "MekkWalk"; }, 60));
    // The direction follows the facing: {1, 0} to the right becomes {-1, 0} once the turn is over.
    // The wait for MekkWalk skips the turn, in which he still faces the old way.
    EXPECT_EQ(aim, Vec2(-1, 0)) << "facing left";
    data.current_weapon = Global::WeaponType::LASER;
}

TEST_F(MekkStatesTest, TheCrouchLowersTheArmourAndJumpDropsThroughAThinPlatform) {
    place({THIN_PLATFORM_X, THIN_PLATFORM_Y});
    ASSERT_NEAR(hero()->global_position().y, THIN_PLATFORM_Y, 0.5);
    // The hurt box is lowered through its scale and the body through the size of its shape, so the
    // two are checked in different ways.
    const Vec2 hurt_standing = hero()->hurt_box_shape->scale();
    input().action_press("crouch");
    run_frames(2);
    ASSERT_EQ(state(), "MekkCrouch");
    EXPECT_EQ(body_size(), hero()->config.mekk_crouch_collider_size);
    EXPECT_LT(hero()->hurt_box_shape->scale().y, hurt_standing.y);
    EXPECT_EQ(hero()->sprite->animation(), "mekk_crouch");
    input().action_press("right");
    run_frames(10);
    EXPECT_EQ(hero()->facing(), 1);
    EXPECT_NEAR(hero()->velocity.x, 0, 1e-3) << "turns without moving";
    // With "crouch" still held, "jump" means dropping down and not jumping, so the next state is
    // MekkFall.
    input().action_press("jump");
    ASSERT_TRUE(run_until([&] { return state() == "MekkFall"; }, 30));
    // "crouch" must be up before he lands, or he would crouch again and the standing shape checked
    // below would not come back.
    release_all();
    ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 120));
    EXPECT_NEAR(hero()->global_position().y, GROUND_Y, 0.5) << "through the platform onto the ground";
    // Dropping through works by ignoring the one-way layer for a while. If its bit stayed out of
    // the mask he would fall through each such platform from then on.
    EXPECT_TRUE(hero()->collision_mask() & Player::ONE_WAY_LAYER) << "the platforms hold him again";
    run_frames(20);
    EXPECT_EQ(body_size(), Player::MEKK_BODY_SIZE) << "standing shape back";
    EXPECT_EQ(hero()->hurt_box_shape->scale(), hurt_standing);
}

// Under the low beam the crouched armour fits and the standing one does not: letting go of
// "crouch" nearly still changes the hero into the smaller plain form, never on the steel wheel.
TEST_F(MekkStatesTest, LettingGoOfCrouchUnderALowBeamChangesBackUnlessOnTheSteelWheel) {
    PlayerData& data = *Global::instance()->player_data;
    for (const bool steel : {false, true}) {
        SCOPED_TRACE(steel ? "steel wheel on spikes" : "plain wheel");
        place({OPEN_FLOOR_X, GROUND_Y});
        data.upgrades[static_cast<int>(Global::UpgradeType::STEELWHEEL)].set("done", steel);
        hero()->set_on_spikes(steel);
        // He crouches in the open first and is moved under the beam while crouched, because the
        // standing armour does not fit there. `teleport` refreshes his rays, so the obstacle check
        // sees the beam from the new place.
        input().action_press("crouch");
        run_frames(2);
        ASSERT_EQ(state(), "MekkCrouch");
        teleport({LOW_BEAM_X, GROUND_Y});
        run_frames(2);
        ASSERT_EQ(state(), "MekkCrouch");
        ASSERT_TRUE(machine().crouch_obstacle_check());
        input().action_release("crouch");
        run_frames(2);
        if (steel) {
            EXPECT_EQ(state(), "MekkCrouch");
            EXPECT_EQ(hero()->sprite->animation(), "mekk_crouch_steel");
            run_seconds(2);
            EXPECT_EQ(state(), "MekkCrouch") << "stays crouched";
        } else {
            EXPECT_TRUE(saw("MekkToTolvin"));
            ASSERT_TRUE(run_until([&] { return hero()->current_form == Player::Form::TOLVIN; }, 120));
            ASSERT_TRUE(run_until([&] { return hero()->is_on_floor() && state().starts_with("Tolvin"); }, 60));
            EXPECT_EQ(body_size(), Player::PLAIN_BODY_SIZE);
            EXPECT_NEAR(hero()->global_position().y, GROUND_Y, 0.5);
            // The plain wheel leaves him in the plain form, so he is moved into the open and
            // changed back for the steel pass. "form_toggle" stays held here and is let go by the
            // next `place`.
            place_plain({OPEN_FLOOR_X, GROUND_Y});
            input().action_press("form_toggle");
            ASSERT_TRUE(run_until([&] { return state() == "MekkIdle"; }, 120));
        }
        hero()->set_on_spikes(false);
    }
}

TEST_F(MekkStatesTest, TheLandingPlaysOutUnlessJumpOrCrouchCutItShort) {
    struct Case {
        const char* press;
        const char* next;
    };
    for (const Case c : {Case{nullptr, "MekkIdle"}, Case{"jump", "MekkJump"}, Case{"crouch", "MekkCrouch"}}) {
        SCOPED_TRACE(c.press ? c.press : "nothing");
        // He drops the 48 px to the ground. The key is pressed only once the landing has begun, so
        // this tests cutting the landing short and not a jump remembered from the air.
        place({OPEN_FLOOR_X, 160}, false);
        ASSERT_TRUE(run_until([&] { return state() == "MekkLanding"; }, 120));
        if (c.press) {
            input().action_press(c.press);
            run_frames(1);
            EXPECT_EQ(state(), c.next);
        } else {
            run_frames(3);
            EXPECT_EQ(state(), "MekkLanding") << "waits for its animation";
            ASSERT_TRUE(run_until([&] { return state() != "MekkLanding"; }, 60));
            EXPECT_EQ(state(), c.next);
        }
    }
}

TEST_F(MekkStatesTest, AHitLocksInputForAQuarterSecondThenTheGroundDecides) {
    struct Case {
        const char* hold;
        const char* after;
    };
    for (const Case c : {Case{nullptr, "MekkIdle"}, Case{"right", "MekkWalk"}, Case{"crouch", "MekkCrouch"}}) {
        SCOPED_TRACE(c.hold ? c.hold : "nothing");
        place({OPEN_FLOOR_X, GROUND_Y});
        // The 2 s after the hit of the previous case may still be running, and a hit within them
        // is ignored. Both the timer and the flag are cleared so that this one counts.
        hero()->unvulnerable_timer = 0;
        hero()->is_unvulnerable = false;
        if (c.hold) input().action_press(c.hold);
        hero()->take_damage(1, {-1, 0}, 60);
        ASSERT_EQ(state(), "MekkTakeDamage");
        EXPECT_TRUE(Global::instance()->input_locked());
        run_frames(2);
        EXPECT_LT(hero()->velocity.x, -10) << "thrown along the hit";
        // With the two frames above this makes about 0.23 s, just short of the quarter second. The
        // next wait gives the state up to ten more frames to end.
        run_seconds(0.2);
        EXPECT_EQ(state(), "MekkTakeDamage");
        ASSERT_TRUE(run_until([&] { return state() != "MekkTakeDamage"; }, 10));
        EXPECT_EQ(state(), c.after);
        EXPECT_FALSE(Global::instance()->input_locked());
        EXPECT_TRUE(hero()->is_unvulnerable) << "the 2 s of the hit still run";
        EXPECT_TRUE(hero()->is_can_flip);
    }
}

TEST_F(MekkStatesTest, DeathReloadsTheLevelWithFullHealthAndEnergy) {
    Player* first = hero();
    // Nearly empty on purpose, so that full energy after the reload shows it was filled and not
    // just left alone.
    Global::instance()->player_data->current_energy = 3;
    first->kill_player({1, 0}, 0);
    EXPECT_EQ(state(), "MekkDead");
    EXPECT_EQ(first->z_index(), Player::Z_INDEX_DEAD);
    run_seconds(1.9);
    EXPECT_EQ(hero(), first) << "thrown through the level exit, the dead hero does not leave";
    // From here on `first` is only compared and never read, because the old hero goes away with
    // the old level. The state and layer checks above had to come before the reload.
    ASSERT_TRUE(run_until([&] { return hero() && hero() != first; }, 60 * 3));
    const PlayerData& data = *Global::instance()->player_data;
    EXPECT_EQ(data.current_health, data.max_health);
    EXPECT_EQ(data.current_energy, data.max_energy);
}

TEST_F(MekkStatesTest, TheChangeBackHoldsHimStillAndEndsFallingInThePlainForm) {
    int done = 0;
    // Connected before the state is entered, so that a second notice would be counted too. The
    // change must report its end exactly once.
    machine().mekk_to_tolvin_state->change_state_done.connect([&] { ++done; });
    place({OPEN_FLOOR_X, 150}, false);
    machine().change_state(machine().mekk_to_tolvin_state);
    EXPECT_TRUE(Global::instance()->no_gravity());
    // Taken in mid-air right after the change began. Twenty frames later it must be exactly the
    // same, so neither gravity nor leftover speed may move him.
    const Vec2 at = hero()->global_position();
    run_frames(20);
    EXPECT_EQ(hero()->global_position(), at) << "no gravity, no slide";
    ASSERT_TRUE(run_until([&] { return state() != "MekkToTolvin"; }, 120));
    EXPECT_EQ(state(), "TolvinFall");
    EXPECT_EQ(hero()->current_form, Player::Form::TOLVIN);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Global::instance()->no_gravity());
    EXPECT_EQ(body_size(), Player::PLAIN_BODY_SIZE);
    EXPECT_FLOAT_EQ(hero()->sprite->position().y, Player::SPRITE_Y);
    run_frames(1);
    ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 120));
    EXPECT_NEAR(hero()->global_position().y, GROUND_Y, 0.5);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// One run through the armoured moves as a player would make them in the third room: roll, turn,
// sprint, jump, take off, rise, glide, drop out of the flight, land and crouch. The pictures of
// MEKKANAUT_MEKK_SHOTS show the whole run.
TEST_F(MekkStatesTest, ARunThroughTheArmouredMoves) {
    place({630, GROUND_Y});
    input().action_press("right");
    run_seconds(0.5);
    EXPECT_EQ(state(), "MekkWalk");
    input().action_release("right");
    input().action_press("left");
    // The state alone would be true at once, as he is still in MekkWalk before the turn starts.
    // Only the speed to the left shows that the turn is behind him.
    ASSERT_TRUE(run_until([&] { return state() == "MekkWalk" && hero()->velocity.x < 0; }, 60)) << "turned";
    run_seconds(0.3);
    input().action_release("left");
    ASSERT_TRUE(run_until([&] { return state() == "MekkIdle"; }, 60));
    // He faces left after the turn, and a press of "right" would first start another one. Facing
    // him right by hand lets the double tap lead straight into the sprint.
    hero()->flip(true);
    tap("right");
    input().action_press("right");
    run_frames(2);
    ASSERT_EQ(state(), "MekkSprint");
    run_seconds(0.4);
    input().action_press("jump");
    run_frames(1);
    EXPECT_EQ(state(), "MekkJump");
    EXPECT_TRUE(hero()->is_sprinting) << "a sprinting jump";
    input().action_release("jump");
    input().action_release("right");
    ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 120));
    // Has to be asked before the next `place`, which empties the list of states.
    EXPECT_TRUE(saw("MekkWalkTurn"));
    place({620, GROUND_Y});
    input().action_press("jump");
    // Ten frames into the jump he is off the ground, as take-off needs.
    run_frames(10);
    input().action_press("fly");
    run_frames(1);
    ASSERT_EQ(state(), "MekkFly");
    run_seconds(1);
    input().action_release("fly");
    input().action_release("jump");
    input().action_press("left");
    run_seconds(1);
    input().action_release("left");
    // Held from the flight down to the floor: first it ends the flight, then it decides what the
    // landing turns into. Only letting go further down brings him back to the idle.
    input().action_press("crouch");
    run_frames(1);
    EXPECT_EQ(state(), "MekkFall") << "crouch drops out of the flight";
    ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 180));
    run_frames(2);
    EXPECT_EQ(state(), "MekkCrouch") << "landing with crouch held crouches";
    run_seconds(0.5);
    input().action_release("crouch");
    ASSERT_TRUE(run_until([&] { return state() == "MekkIdle"; }, 60));
    EXPECT_TRUE(saw("MekkFall"));
}

}  // namespace
}  // namespace game::testing
