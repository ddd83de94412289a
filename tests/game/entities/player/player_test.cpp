// The hero's body: gravity, water, ropes, pick-ups into the record, hits with invulnerability
// and knock-back, death once, healing, double taps into sprint requests; his sounds and the
// speech bubble.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine_classes.h"
#include "engine/input/input_device_service.h"
#include "engine/io/translation_server.h"
#include "engine/physics/area_2d.h"
#include "engine/platform/os/os.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/assets.h"
#include "engine/render/canvas_layer.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "game/entities/player/player_sound_controller.h"
#include "game/entities/player/speech_bubble.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/game_classes.h"
#include "game/global/event_bus.h"
#include "game/global/object_tag.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Sounds = PlayerSoundController::PlayerSounds;

// A state that only records how it was entered (stands in for the damage and death states).
class RecordingState : public PlayerBaseState {
public:
    explicit RecordingState(std::string name) : PlayerBaseState(std::move(name)) {}
    // Only notes the parameters and does none of the work of a real hurt or death state. Flags
    // such states would set, is_unvulnerable and is_dead among them, therefore have to be set by
    // hand in the tests.
    void enter(const engine::Variant& params) override {
        ++entries;
        knockback = param(params, "knockback_direction").as_vec2();
        force = param(params, "knockback_force").as_real();
    }
    // Counts up over the whole test, so "once" and "not at all" can both be checked; knockback and
    // force hold just the values of the latest entry.
    int entries = 0;
    Vec2 knockback;
    double force = 0;
};

class PlayerTest : public PlayerFixture {
protected:
    // The listeners are connected before a test spawns its hero. Each signal becomes one line of
    // text, in the order of emission, so a test can compare the order of different signals in a
    // single list.
    void SetUp() override {
        PlayerFixture::SetUp();
        auto* bus = EventBus::instance();
        bus->on_player_take_damage.connect([this](int damage, std::string source) {
            // The source goes last and may be empty: a hit of 1 without a source gives "damage 1 "
            // with a trailing space, which the expected lists have to contain as well.
            events.push_back("damage " + std::to_string(damage) + " " + source);
        });
        bus->on_player_destroed.connect([this] { events.push_back("destroyed"); });
        bus->on_player_take_heal.connect([this](int amount) { events.push_back("heal " + std::to_string(amount)); });
        bus->on_player_money_count_changed.connect([this](int coins) { events.push_back("coins " + std::to_string(coins)); });
    }
    // A hero whose damage and death states record their entries.
    Player* spawn_with_damage_states() {
        // Swaps three states by name for recording ones. Tests that call plain spawn() leave the
        // three pointers null, so only tests that start here may read them.
        return spawn({100, 100}, [this](Player& p) {
            tolvin_hurt = replace_state<RecordingState>(p, "TolvinTakeDamage");
            tolvin_dead = replace_state<RecordingState>(p, "TolvinDead");
            mekk_hurt = replace_state<RecordingState>(p, "MekkTakeDamage");
        });
    }

    // Tests compare the whole list, so a signal too many fails as surely as a missing one.
    std::vector<std::string> events;
    RecordingState* tolvin_hurt = nullptr;
    RecordingState* tolvin_dead = nullptr;
    RecordingState* mekk_hurt = nullptr;
};

TEST_F(PlayerTest, ReadyHeroIsTaggedGroupedAndIdle) {
    spawn();
    EXPECT_EQ(ObjectTag::get(hero, "player_root"), hero);
    // Looking up the tag on a child part leads back to the hero, so code that only holds his hurt
    // box or collider can still find the body.
    EXPECT_EQ(ObjectTag::get(hero->hurt_box, "player_root"), hero);
    EXPECT_EQ(ObjectTag::get(hero->state_machine->tolvin_collider, "player_root"), hero);
    EXPECT_TRUE(hero->is_in_group("player") && hero->is_in_group("can_interact_with_water"));
    EXPECT_TRUE(hero->hurt_box->is_in_group("player"));
    EXPECT_TRUE(hero->water_bottom_pop_area->is_in_group("player_bottom_water_check"));
    EXPECT_TRUE(hero->camera_change_area->is_in_group("camera_change"));
    EXPECT_EQ(hero->current_form, Player::Form::TOLVIN);
    ASSERT_NE(hero->state_machine->current_state, nullptr);
    EXPECT_EQ(hero->state_machine->current_state->name(), "TolvinIdle");
    EXPECT_DOUBLE_EQ(hero->current_gravity, 300);
    EXPECT_DOUBLE_EQ(hero->current_movement_speed, 50);
}

TEST_F(PlayerTest, GravityFallsOntoTheFloorAndStopsUnderNoGravity) {
    // The block's top edge is at y 120 and the hero comes to rest with his origin there. From y 60
    // at 300 px/s² the 60 px take about 0.63 s, so one second is enough to land.
    add_block({0, 120, 300, 16});
    spawn({100, 60});
    run_seconds(1.0);
    EXPECT_NEAR(hero->global_position().y, 120, 0.5) << "fell onto the block";
    EXPECT_TRUE(hero->is_on_floor());

    // Lifted clear of the block with his speed wiped, so that whatever speed shows up below can
    // only come from gravity.
    hero->set_position({100, 40});
    hero->velocity = {};
    Global::instance()->set_no_gravity(true);
    run_seconds(0.5);
    EXPECT_FLOAT_EQ(hero->velocity.y, 0) << "no gravity added";
    EXPECT_FLOAT_EQ(hero->global_position().y, 40);
    Global::instance()->set_no_gravity(false);
    run_frames(1);
    // One frame of gravity: 300 px/s² over 1/60 s is 5 px/s. The speed must still be 0 when
    // gravity comes back, or this sum would not hold.
    EXPECT_NEAR(hero->velocity.y, 300.0 / 60.0, 1e-3);
}

TEST_F(PlayerTest, WaterSwitchesGravityAndSpeedByFormAndSlowsAFall) {
    spawn();
    struct Case {
        Player::Form form;
        double gravity_in, speed_in, speed_out;
    };
    // Columns: gravity in water, speed in water, speed back on land. The plain form sinks slowly,
    // with gravity down from 300 to 50 and half the speed; MEKK keeps the full 300 and only slows
    // from 50 to 40.
    const Case cases[] = {{Player::Form::TOLVIN, 50, 25, 50}, {Player::Form::MEKK, 300, 40, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form));
        hero->current_form = c.form;
        // Set to 1 for each form, since a reset to 0 could not be told from a count that was 0 all
        // along.
        hero->jumps = 1;
        // Entry goes over the event bus and the exit below calls toggle_in_water directly, so the
        // test covers the hero's connection to the bus as well as the method.
        EventBus::instance()->on_player_water_toggle.emit(true, {0, 77});
        EXPECT_TRUE(hero->is_in_water);
        EXPECT_DOUBLE_EQ(hero->water_surface_y, 77);
        EXPECT_DOUBLE_EQ(hero->current_gravity, c.gravity_in);
        EXPECT_DOUBLE_EQ(hero->current_movement_speed, c.speed_in);
        EXPECT_EQ(hero->jumps, c.form == Player::Form::TOLVIN ? 0 : 1) << "only the plain form's jumps reset";
        hero->toggle_in_water(false, {0, 0});
        EXPECT_DOUBLE_EQ(hero->current_gravity, 300);
        EXPECT_DOUBLE_EQ(hero->current_movement_speed, c.speed_out);
    }

    // Falling in at 200 px/s: within 0.1 s the fall is down to about 40 (plus the little water
    // gravity added meanwhile). Locked and falling, no state touches the speed.
    hero->current_form = Player::Form::TOLVIN;
    hero->state_machine->change_state(hero->state_machine->locked_state, engine::Dictionary{{"falls", true}});
    // Keeps gravity out of the measurement: 50 px/s² of water gravity over 0.12 s could add up to
    // 6 px/s, far more than the 0.5 allowed around 40. What is left is the braking alone, from 200
    // to 40.
    Global::instance()->set_no_gravity(true);
    hero->velocity = {0, 200};
    hero->toggle_in_water(true, {0, 0});
    run_seconds(0.12);
    EXPECT_NEAR(hero->velocity.y, 40, 0.5);

    // With this flag set, a notice of leaving the water changes nothing, so the hero stays in his
    // water state while the camera moves.
    hero->is_camera_change_in_water = true;
    hero->toggle_in_water(false, {0, 0});
    EXPECT_TRUE(hero->is_in_water) << "ignored during a camera change in water";
}

TEST_F(PlayerTest, RopesAreRefusedByMekkDuringTheGuardAndOnARope) {
    spawn();
    // Stands in for touching a rope: this is the x the grab will snap him to. It is set before the
    // refusals, so they come from the form and the guard time and not from a lack of rope.
    hero->rope_x = 130;
    hero->current_form = Player::Form::MEKK;
    EXPECT_FALSE(hero->try_grab_rope());
    hero->current_form = Player::Form::TOLVIN;
    // The guard counts down as frames run. Running 0.55 s outlasts the 0.5 s by three frames, so
    // the next attempt is not decided by rounding.
    hero->rope_relise_time = 0.5;
    EXPECT_FALSE(hero->try_grab_rope());
    run_seconds(0.55);
    // Speed and jump count start away from zero, so the checks show that the grab itself clears
    // them. Gravity goes to 0 as well, or he would slide down while hanging, and release_rope
    // brings back the 300.
    hero->velocity = {10, 10};
    hero->jumps = 1;
    EXPECT_TRUE(hero->try_grab_rope());
    EXPECT_FLOAT_EQ(hero->global_position().x, 130);
    EXPECT_EQ(hero->velocity, Vec2());
    EXPECT_EQ(hero->jumps, 0);
    EXPECT_DOUBLE_EQ(hero->current_gravity, 0);
    EXPECT_FALSE(hero->try_grab_rope()) << "already on a rope";
    hero->release_rope();
    EXPECT_FALSE(hero->is_on_rope);
    EXPECT_DOUBLE_EQ(hero->current_gravity, 300);
}

TEST_F(PlayerTest, PickUpsGoIntoTheRecord) {
    spawn();
    // 97 + 5 would be 102 and is held at 99. The next coin changes nothing but is still reported,
    // which is why "coins 99" stands twice in the list at the end.
    record().current_coins = 97;
    hero->pick_up(0, 5);  // a coin bag
    EXPECT_EQ(record().current_coins, 99) << "capped";
    hero->pick_up(1);  // a coin
    EXPECT_EQ(record().current_coins, 99);

    record().current_health = 10;
    // 10 + 4 = 14 fits. The big pack would give 14 + 40 = 54 and is held at 20, yet its signal
    // carries the full 40.
    hero->pick_up(2, 4);  // small health pack
    EXPECT_EQ(record().current_health, 14);
    hero->pick_up(3, 40);  // big health pack
    EXPECT_EQ(record().current_health, 20);

    // One part of each upgrade, and all three parts of the sprint.
    for (int part : {4, 10, 25, 19, 20, 21}) hero->pick_up(part);
    // Upgrades are stored in an array indexed by the enum's number. An entry without a "count"
    // reads as 0, so an upgrade not yet found needs no special case.
    const auto count = [this](Global::UpgradeType type) {
        return record().upgrades[static_cast<int>(type)].get("count", 0).as_int();
    };
    EXPECT_EQ(count(Global::UpgradeType::BOMB), 1);
    EXPECT_EQ(count(Global::UpgradeType::MACHINEGUN), 1);
    EXPECT_EQ(count(Global::UpgradeType::ENERGYGUN), 1);
    EXPECT_EQ(count(Global::UpgradeType::SPRINT), 3);
    // Three parts have been collected, one count per pick-up, and with the third the sprint is
    // ready for use.
    EXPECT_TRUE(Global::instance()->is_upgrade_available(Global::UpgradeType::SPRINT));
    // An unknown kind is passed over without an error. The upgrade parts emit none of the recorded
    // signals either, so the list holds only the two coin and two health pick-ups.
    hero->pick_up(99);  // not a kind the hero handles
    EXPECT_EQ(events, (std::vector<std::string>{"coins 99", "coins 99", "heal 4", "heal 40"}));
}

TEST_F(PlayerTest, HitsReportCountKnockBackAndGrantInvulnerability) {
    spawn_with_damage_states();
    // The throw is built anew from the direction given: -5 sends him left, and although y is 2,
    // which points down, he goes up. At 45 degrees each part of the force 20 is 20 / √2 = 14.142.
    hero->take_damage(3, {-5, 2}, 20, "saw");
    EXPECT_EQ(record().current_health, 17);
    ASSERT_EQ(tolvin_hurt->entries, 1);
    EXPECT_NEAR(tolvin_hurt->knockback.x, -14.142, 1e-3);
    EXPECT_NEAR(tolvin_hurt->knockback.y, -14.142, 1e-3);
    EXPECT_DOUBLE_EQ(tolvin_hurt->force, 20);
    // The hit takes away his freedom to turn, so flip(false) is refused and he still faces right,
    // the way he did before.
    EXPECT_FALSE(hero->is_can_flip);
    hero->flip(false);
    EXPECT_EQ(hero->facing(), 1) << "no turning after a hit";

    // The take-damage state marks the hero invulnerable; the body clears it 2 s after the hit.
    hero->is_unvulnerable = true;
    hero->take_damage(3, {1, 0});
    EXPECT_EQ(record().current_health, 17) << "ignored while invulnerable";
    // 1.9 s and then 2.1 s after the hit lie 0.1 s to either side of the 2 s mark, wide enough
    // that frame rounding cannot tip the result. The refused hit in between does not start the
    // time again.
    run_seconds(1.9);
    EXPECT_TRUE(hero->is_unvulnerable);
    run_seconds(0.2);
    EXPECT_FALSE(hero->is_unvulnerable);

    // Leaves the recording state, so the next hit enters it from idle just as the first one did.
    hero->state_machine->change_state(hero->state_machine->tolvin_idle_state);
    // The health sum is 17 - 1.5 = 15.5, kept as the whole number 15, while the signal reports the
    // 1.5 as 1. No source is given, hence the empty end of the second event.
    hero->take_damage(1.5, {0, 1});
    EXPECT_EQ(record().current_health, 15) << "17 - 1.5 is stored cut to 15";
    EXPECT_NEAR(tolvin_hurt->knockback.x, 0, 1e-6);
    EXPECT_NEAR(tolvin_hurt->knockback.y, -20, 1e-4) << "straight up without a sideways part";

    // Cleared so that the cut-scene flag is the only thing left that can stop the next hit.
    hero->is_unvulnerable = false;
    hero->current_form = Player::Form::MEKK;
    hero->is_in_cutscene = true;
    hero->take_damage(1, {1, 0});
    EXPECT_EQ(mekk_hurt->entries, 0) << "no hits in a cut-scene";
    hero->is_in_cutscene = false;
    // Turning damage off skips the loss of health and the signal but not the throw: the MEKK hurt
    // state is entered, and the event list still ends with the hit before.
    hero->is_take_damage = false;
    hero->is_unvulnerable = false;
    hero->take_damage(1, {1, 0});
    EXPECT_EQ(record().current_health, 15) << "not counted with damage off";
    EXPECT_EQ(mekk_hurt->entries, 1) << "but thrown back all the same";
    EXPECT_EQ(events, (std::vector<std::string>{"damage 3 saw", "damage 1 "}));
}

TEST_F(PlayerTest, ALethalHitReportsThenKillsOnce) {
    spawn_with_damage_states();
    // Exactly as much health as the hit takes, so the edge case 3 - 3 = 0 already counts as
    // lethal.
    record().current_health = 3;
    hero->take_damage(3, {1, 0}, 20, "crow_bomb");
    EXPECT_EQ(record().current_health, 0);
    EXPECT_EQ(tolvin_hurt->entries, 0);
    ASSERT_EQ(tolvin_dead->entries, 1);
    // A lethal hit flies flatter and harder than a plain one. The direction is (1, -0.35) brought
    // to length 1, and the force of 20 is raised to 600: 600 / 1.0595 = 566.3 sideways and 0.35 of
    // that, 198.2, upward.
    EXPECT_NEAR(tolvin_dead->knockback.x, 566.3, 0.1);
    EXPECT_NEAR(tolvin_dead->knockback.y, -198.2, 0.1);
    EXPECT_DOUBLE_EQ(tolvin_dead->force, 600);

    // The recording state leaves this flag alone, so it is set here. From then on a kill, a hit, a
    // heal and a pick-up must all be without effect, and the event list may not grow past the
    // first two entries.
    hero->is_dead = true;  // what the death state does
    hero->kill_player({0, -1}, -200);
    hero->take_damage(5, {1, 0});
    hero->take_heal(5);
    hero->pick_up(1, 5);
    EXPECT_EQ(tolvin_dead->entries, 1) << "dies once";
    EXPECT_EQ(events, (std::vector<std::string>{"damage 3 crow_bomb", "destroyed"}));
}

TEST_F(PlayerTest, TheKillZoneThrowsStraightUpAtTheLeastDeathForce) {
    spawn_with_damage_states();
    // The force of -200 is below the least death force, so 600 takes its place and (0, -1) x 600
    // gives -600, which is up. Used as given, the negative force would have turned the throw
    // downward. The kill also empties the health without any hit.
    hero->kill_player({0, -1}, -200);
    ASSERT_EQ(tolvin_dead->entries, 1);
    EXPECT_NEAR(tolvin_dead->knockback.x, 0, 1e-4);
    EXPECT_NEAR(tolvin_dead->knockback.y, -600, 1e-3);
    EXPECT_EQ(record().current_health, 0);
}

TEST_F(PlayerTest, HealingIsCappedButReportsTheAmountAskedFor) {
    spawn();
    // Pairs of health before and amount healed. Full health stays at 20, 5 + 2.5 = 7.5 is stored
    // as 7, and 19 + 1 lands exactly on the cap.
    const std::pair<int, double> cases[] = {{20, 10}, {5, 2.5}, {19, 1}};
    const int expected[] = {20, 7, 20};
    for (size_t i = 0; i < std::size(cases); ++i) {
        record().current_health = cases[i].first;
        hero->take_heal(cases[i].second);
        EXPECT_EQ(record().current_health, expected[i]);
    }
    // The signal carries the amount asked for, cut to a whole number: 10 although nothing was
    // gained, and 2 for the 2.5.
    EXPECT_EQ(events, (std::vector<std::string>{"heal 10", "heal 2", "heal 1"}));
}

TEST_F(PlayerTest, DoubleTapsBecomeSprintRequests) {
    spawn();
    // Press and release each get a frame of their own, so one tap lasts two frames and the hero
    // sees the key go down and come up separately.
    const auto tap = [this](const char* action) {
        input().action_press(action);
        run_frames(1);
        input().action_release(action);
        run_frames(1);
    };
    tap("right");
    tap("right");
    // Asking for the wrong side must not use up the request; the next line still gets it. A
    // granted request is gone at once, so one double tap cannot start two sprints.
    EXPECT_FALSE(hero->take_sprint_request(-1)) << "the other direction";
    EXPECT_TRUE(hero->take_sprint_request(1));
    EXPECT_FALSE(hero->take_sprint_request(1)) << "used up";

    // Long enough for the last tap to be forgotten, so that it cannot pair with the first tap of
    // the next part.
    run_seconds(0.5);
    tap("left");
    tap("left");
    run_seconds(0.3);
    EXPECT_FALSE(hero->take_sprint_request(-1)) << "the request waited too long";

    run_seconds(0.5);
    tap("left");
    tap("right");
    EXPECT_FALSE(hero->take_sprint_request(1)) << "left then right is no double tap";
    // The right tap of the mixed pair is still the latest one. After 0.3 s it is too old to pair
    // with the tap that follows, so a single new tap gives nothing.
    run_seconds(0.3);
    tap("right");
    EXPECT_FALSE(hero->take_sprint_request(1)) << "taps too far apart";

    run_seconds(0.5);
    Global::instance()->set_input_locked(true);
    tap("right");
    tap("right");
    // Input is unlocked before the question is asked, so the refusal shows that no request was
    // made, and not merely that a locked hero gives no answer.
    Global::instance()->set_input_locked(false);
    EXPECT_FALSE(hero->take_sprint_request(1)) << "no taps while input is locked";
}

TEST_F(PlayerTest, MovementInputAndFacing) {
    spawn();
    EXPECT_EQ(hero->get_movement_input(), 0);
    input().action_press("right");
    run_frames(1);
    EXPECT_EQ(hero->get_movement_input(), 1);
    input().action_press("left");
    run_frames(1);
    // The two readings differ while both keys are down: the movement input picks left, whereas the
    // input vector lets the sides cancel out to zero. Code that needs a walking direction cannot
    // swap one for the other.
    EXPECT_EQ(hero->get_movement_input(), -1) << "left wins";
    EXPECT_EQ(hero->current_input_vector, Vec2(0, 0));
    Global::instance()->set_input_locked(true);
    // Both keys are still held here, so the 0 comes from the lock alone.
    EXPECT_EQ(hero->get_movement_input(), 0);
    Global::instance()->set_input_locked(false);
    input().action_release("left");
    input().action_press("up");
    run_frames(1);
    // Right is still held from above, so with up the vector is (1, 1) brought to length 1, 0.7071
    // for each part. Its y grows upward, the opposite of world positions, where a larger y is
    // lower.
    EXPECT_NEAR(hero->current_input_vector.x, 0.7071, 1e-3);
    EXPECT_NEAR(hero->current_input_vector.y, 0.7071, 1e-3) << "up is positive";

    hero->flip(false);
    EXPECT_EQ(hero->facing(), -1);
    hero->flip(true);
    EXPECT_EQ(hero->facing(), 1);
    // A step of 4 from 10 toward 20 gives 14; toward 12 it stops at the target and does not run on
    // to 14. For a dead hero the result is 0 whatever the arguments are.
    EXPECT_DOUBLE_EQ(hero->my_move_toward(10, 20, 4), 14);
    EXPECT_DOUBLE_EQ(hero->my_move_toward(10, 12, 4), 12);
    hero->is_dead = true;
    EXPECT_DOUBLE_EQ(hero->my_move_toward(10, 12, 4), 0);
}

TEST_F(PlayerTest, ProjectilesDrawAboveTheHero) {
    engine::Node2D item;
    Player::apply_projectile_z_index(&item);
    EXPECT_EQ(item.z_index(), 10) << "no hero";
    spawn();
    // The z index is worked out from the hero in this slot, not from one passed in. Without a hero
    // it falls back to 10, the same value as for a living hero in a boss battle.
    ServiceLocator::instance()->PlayerInstance = hero;
    hero->set_z_index(Player::Z_INDEX_BOSS_BATTLE);
    Player::apply_projectile_z_index(&item);
    EXPECT_EQ(item.z_index(), 10);
    hero->set_z_index(Player::Z_INDEX_DEAD);
    Player::apply_projectile_z_index(&item);
    EXPECT_EQ(item.z_index(), 101);
    // Freeing is put off to the end of the frame, so one frame must run before the slot can be
    // seen empty.
    hero->queue_free();
    run_frames(1);
    EXPECT_EQ(ServiceLocator::player_instance(), nullptr) << "the slot is cleared when the hero leaves";
}

TEST_F(PlayerTest, TeleportKeepsTheCameraPointInPlace) {
    spawn();
    // Only the body may jump by 8 px, from y 100 to 108. If the camera point went with it, the
    // view would jerk at each teleport.
    const Vec2 camera_before = hero->camera->global_position();
    hero->teleport_body_y(8);
    EXPECT_FLOAT_EQ(hero->global_position().y, 108);
    EXPECT_EQ(hero->camera->global_position(), camera_before);
}

TEST_F(PlayerTest, HurtBlinkLoopsWholeCycles) {
    spawn();
    // One second holds 12.5 cycles of 0.08 s and is cut to 12 whole ones, 0.96 s in all. Stopping
    // in the middle of a cycle could leave the hero half transparent.
    hero->start_invulnerable_blink(1.0);
    run_frames(2);  // 0.033 s into the first fade
    EXPECT_LT(hero->sprite->modulate().a, 0.5f);
    run_seconds(1.0);
    EXPECT_FLOAT_EQ(hero->sprite->modulate().a, 1.0f) << "12 cycles of 0.08 s end opaque";
}

TEST_F(PlayerTest, AKillGoesThroughInvulnerabilityButNotTwice) {
    spawn_with_damage_states();
    hero->is_unvulnerable = true;
    hero->take_damage(5, {1, 0});
    EXPECT_EQ(tolvin_hurt->entries, 0);
    hero->kill_player({1, 0}, 0);
    EXPECT_EQ(tolvin_dead->entries, 1) << "instant death ignores the hurt window";
    EXPECT_EQ(record().current_health, 0);
    // Set by hand once more, as the recording state does not do it. The list then holds a single
    // "destroyed" and no damage line, because the refused hit reported nothing.
    hero->is_dead = true;
    hero->kill_player({1, 0}, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"destroyed"}));
}

// Which key sequences give a sprint request toward the right: taps by their gap, a held key
// and another key between two taps.
TEST_F(PlayerTest, DoubleTapTable) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> presses;  // action, frames held
        int gap_frames;
        bool sprint;
    };
    const Case cases[] = {
        {"two quick taps", {{"right", 1}, {"right", 1}}, 6, true},
        {"a gap just inside 0.25 s", {{"right", 1}, {"right", 1}}, 12, true},
        {"a gap of 0.3 s", {{"right", 1}, {"right", 1}}, 18, false},
        {"one long hold is one tap", {{"right", 40}}, 0, false},
        {"a left tap between", {{"right", 1}, {"left", 1}, {"right", 1}}, 2, false},
        {"taps of the other side", {{"left", 1}, {"left", 1}}, 4, false},
    };
    spawn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [action, held] : c.presses) {
            input().action_press(action);
            run_frames(held);
            input().action_release(action);
            // The gap also follows the last release, so a request has to outlive it before it is
            // asked for. With 12 frames the presses are 13 frames or 0.217 s apart, inside the
            // 0.25 s; with 18 they are 19 frames or 0.317 s apart.
            run_frames(c.gap_frames);
        }
        // Asking also uses up a request that was granted, so none is carried into the next row.
        EXPECT_EQ(hero->take_sprint_request(1), c.sprint);
        run_seconds(1.0);  // forget the last tap
    }
}

// One tap reaches the hero as several events when its press and release land in one frame or
// when a stick push passes through the dead zone in steps; it is still one tap.
TEST_F(PlayerTest, OneTapIsNeverTwo) {
    using engine::InputEvent;
    input().input_map().add_action("right");
    // Binds the stick's right half to the action, so that raw axis events take the same way to the
    // hero as a key. The press events below name the action directly and need no binding.
    input().input_map().add_binding("right", engine::InputBinding::axis(engine::JoyAxis::LEFT_X, 1));
    const auto stick = [](float x) { return InputEvent::make_joy_axis(0, engine::JoyAxis::LEFT_X, x); };
    const auto press = [](bool down) { return InputEvent::make_action("right", down); };
    struct Case {
        const char* what;
        std::vector<std::vector<InputEvent>> frames;  // the events of each frame, in order
        bool sprint;
    };
    // Each inner list is one frame and an empty one is a frame without events. Going from 0.6 to
    // 0.9 without a return to 0 is one push; the last row counts two because the stick comes back
    // to 0.0 in between.
    const Case cases[] = {
        {"press and release in one frame", {{press(true), press(false)}}, false},
        {"one stick push in two events of one frame", {{stick(0.6f), stick(0.9f)}, {}, {stick(0.0f)}}, false},
        {"one stick push in two events of two frames", {{stick(0.6f)}, {stick(0.9f)}, {}, {stick(0.0f)}}, false},
        {"two one-frame taps", {{press(true), press(false)}, {}, {}, {press(true), press(false)}}, true},
        {"two stick pushes", {{stick(0.9f)}, {stick(0.0f)}, {}, {stick(0.9f)}, {stick(0.0f)}}, true},
    };
    spawn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& frame : c.frames) {
            // All events of a frame are handed in before it runs, so the hero gets them together
            // and in this order.
            for (const InputEvent& event : frame) input().parse_input_event(event);
            run_frames(1);
        }
        EXPECT_EQ(hero->take_sprint_request(1), c.sprint);
        run_seconds(1.0);  // forget the last tap
    }
}

// ---- Win pose ----

TEST_F(PlayerTest, TheWinPoseNeverLeavesThePlainFormLocked) {
    add_block({0, 120, 300, 16});
    spawn({100, 120});
    run_seconds(1.0);
    // Without this the test could pass or fail for the wrong reason: a hero already locked before
    // the pose would say nothing about how the pose ends.
    ASSERT_NE(hero->state_machine->current_state, hero->state_machine->locked_state);
    input().action_press("win");
    run_frames(1);
    input().action_release("win");
    // The change into the armour, the 2 s pose, then the armoured idle state.
    for (int i = 0; i < 60 * 5 && hero->is_win_pose_running(); ++i) run_frames(1);
    // The loop gives up after 300 frames, 5 s, so a pose that hangs fails here and does not stall
    // the run.
    EXPECT_FALSE(hero->is_win_pose_running());
    EXPECT_EQ(hero->state_machine->current_state, hero->state_machine->mekk_idle_state)
        << hero->state_machine->current_state->name();
    EXPECT_FALSE(Global::instance()->input_locked());
    // He answers input again: back into the plain form, then he walks.
    input().action_press("form_toggle");
    run_frames(1);
    input().action_release("form_toggle");
    // Leaves time for the change back to finish before the form is checked and the walk begins.
    run_seconds(2.0);
    EXPECT_EQ(hero->current_form, Player::Form::TOLVIN);
    input().action_press("right");
    run_seconds(0.3);
    input().action_release("right");
    // He started at x 100. At up to 50 px/s, 0.3 s can carry him some 15 px, so passing 101 shows
    // real walking and not just a nudge.
    EXPECT_GT(hero->global_position().x, 101);
}

// The project's input map on the platform's device service, there before the game starts.
class PlayerGamepadTest : public PlayerTest {
protected:
    // The test framework builds the fixture before it calls SetUp, so the input map is in place by
    // the time the game is set up there.
    PlayerGamepadTest() {
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
    }
};

TEST_F(PlayerGamepadTest, TheWinShortcutPlaysThePose) {
    add_block({0, 120, 300, 16});
    spawn({100, 120});
    // Starting in the armour leaves out the change of form, so the pose begins at once and 2.1 s
    // cover its whole 2 s.
    hero->current_form = Player::Form::MEKK;
    hero->state_machine->change_state(hero->state_machine->mekk_idle_state);
    run_frames(2);
    using engine::InputEvent;
    using engine::JoyAxis;
    // Each event gets its own frame and the triggers are not let go, so both are still held when
    // the button goes down. The shortcut is that combination, not a single key.
    for (const InputEvent& event : {InputEvent::make_joy_axis(0, JoyAxis::TRIGGER_LEFT, 1.0f),
                                    InputEvent::make_joy_axis(0, JoyAxis::TRIGGER_RIGHT, 1.0f),
                                    InputEvent::make_joy_button(0, engine::JoyButton::BACK, true)}) {
        input().parse_input_event(event);
        run_frames(1);
    }
    EXPECT_TRUE(hero->is_win_pose_running());
    EXPECT_EQ(hero->state_machine->current_state, hero->state_machine->locked_state);
    run_seconds(2.1);
    EXPECT_FALSE(hero->is_win_pose_running());
    EXPECT_EQ(hero->state_machine->current_state, hero->state_machine->mekk_idle_state);
    EXPECT_FALSE(Global::instance()->input_locked());
}

// The tuning table's lookups read the fields registered with the player's classes.
class PlayerConfigTest : public ::testing::Test {
protected:
    // The lookups find fields by name through the class registry, so the classes must be
    // registered before a config is asked for anything.
    PlayerConfigTest() {
        engine::register_engine_classes();
        register_game_classes();
    }
};

TEST_F(PlayerConfigTest, LookupsByPrefixAndKey) {
    const PlayerConfig config;
    // Prefix and key are joined to the field's name: "tolvin_" and "movement_speed" read the same
    // value as tolvin_movement_speed. A name without a field gives a result that tests false, so
    // callers can notice a missing variant.
    EXPECT_EQ(config.get_real("tolvin_", "movement_speed"), 50.0);
    EXPECT_EQ(config.get_real("tolvin_water_", "movement_speed"), 25.0);
    EXPECT_EQ(config.get_real("mekk_water_", "movement_speed"), 40.0);
    EXPECT_EQ(config.get_real("tolvin_", "jump_force"), config.tolvin_jump_force);
    EXPECT_FALSE(config.get_real("mekk_water_", "movement_acceleration")) << "no water variant";
    EXPECT_FALSE(config.get_real("tolvin_", "no_such_key"));
    EXPECT_FALSE(config.get_real("", "movement_speed")) << "the prefix is part of the name";
    EXPECT_TRUE(config.has("gravity"));
    // Only whole field names count; a prefix that several fields share is not one itself.
    EXPECT_FALSE(config.has("tolvin_"));
}

// ---- Sounds ----

TEST(PlayerSoundsTest, NamesFollowTheStoredOrder) {
    const std::pair<Sounds, const char*> cases[] = {
        {Sounds::NONE, ""},
        {Sounds::TOLVIN_LANDING, "tolvin_landing"},
        {Sounds::MEKK_LASER, "mekk_laser"},
        {Sounds::SWITCH_FORM, "switch_form"},
        {Sounds::WATER_SPLASH, "water_splash"},
        {Sounds::MEKK_NO_ENERGY, "mekk_no_energy"},
        {Sounds::MEKK_DASH, "mekk_dash"},
        {Sounds::MEKK_STEEL_WHEEL, "mekk_steel_wheel"},
    };
    for (const auto& [sound, name] : cases) EXPECT_EQ(PlayerSoundController::clip_name(sound), name);
    // Pins the numbers as well as the names. An entry added in the middle of the enum would shift
    // the later ones, and stored numbers would then mean other sounds. 22 is the first number past
    // the end and has an empty name.
    EXPECT_EQ(static_cast<int>(Sounds::MEKK_NO_ENERGY), 17);
    EXPECT_EQ(static_cast<int>(Sounds::MEKK_STEEL_WHEEL), 21);
    EXPECT_EQ(PlayerSoundController::clip_name(static_cast<Sounds>(22)), "");
}

TEST_F(PlayerTest, SoundsPlayTheirClipsAndNothingForNone) {
    spawn();
    PlayerSoundController& sounds = *hero->sound_controller;
    EXPECT_EQ(sounds.play_sound(Sounds::NONE), nullptr);
    EXPECT_EQ(sounds.play_sound(40), nullptr) << "out of range";
    // Clips sit in an array at their enum number, so clearing one slot silences just that sound.
    // The null result is the sign that nothing plays, and callers have to allow for it.
    sounds.clips[static_cast<int>(Sounds::MEKK_DASH)] = nullptr;
    EXPECT_EQ(sounds.play_sound(Sounds::MEKK_DASH), nullptr) << "a missing clip plays nothing";
}

// ---- Speech bubble ----

TEST_F(PlayerTest, TheDebugOverlayTurnedOffAndOnAgainIsStillOne) {
    if (!engine::OS::has_feature("debug")) GTEST_SKIP() << "the overlay exists in debug builds only";
    Player* p = spawn();
    run_frames(1);
    // Counts direct children by name, since a second overlay added by mistake would be hidden from
    // find_child, which returns a single node.
    const auto overlays = [p] {
        int count = 0;
        for (engine::Node* child : p->get_children()) count += child->name() == "DebugOverlay";
        return count;
    };
    p->set_show_debug_ui(true);
    EXPECT_EQ(overlays(), 1);
    p->set_show_debug_ui(false);
    p->set_show_debug_ui(true);
    EXPECT_EQ(overlays(), 1);
    auto* overlay = dynamic_cast<engine::CanvasLayer*>(p->find_child("DebugOverlay", false));
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->visible());
    // Switching off hides the overlay and keeps the node, so the pointer found above can still be
    // read and the next switch on has something to show again.
    p->set_show_debug_ui(false);
    EXPECT_FALSE(overlay->visible());
}

// The hero the levels make shows no readout over the game, in any build, until a developer
// switches the overlay on in the hero scene.
TEST_F(PlayerTest, TheHeroSceneShipsWithTheDebugOverlayOff) {
    // Built through the scene registry and not with spawn(), so the settings checked are those the
    // scene itself brings along.
    auto made = engine::SceneRegistry::instance().instantiate(Player::SCENE_PATH);
    auto* scene_hero = dynamic_cast<Player*>(made.get());
    ASSERT_NE(scene_hero, nullptr);
    // Ownership passes from the Node pointer to a Player pointer without a copy. The check above
    // has to come first: it proves the cast right, and until release() the scene is still freed by
    // its first owner if the test stops.
    hero = tree->root()->add_child(std::unique_ptr<Player>(static_cast<Player*>(made.release())));
    run_frames(2);
    EXPECT_FALSE(hero->show_debug_ui());
    EXPECT_FALSE(hero->state_label->visible());
    EXPECT_FALSE(hero->position_label->visible());
    EXPECT_EQ(hero->find_child("DebugOverlay", false), nullptr);
}

class SpeechBubbleTest : public PlayerFixture {
protected:
    // Reads the hero, so it may only be called after spawn().
    SpeechBubble* bubble() { return hero->speech_bubble; }
    // Measures with the label's own font, so the expected frame sizes follow the font and are not
    // fixed numbers.
    int width(const std::string& text) { return bubble()->label->font()->string_width(text); }
};

TEST_F(SpeechBubbleTest, OneLineGetsTheFramePadding) {
    spawn();
    ASSERT_NE(bubble()->label->font(), nullptr);
    bubble()->set_phrase("Hello there");
    EXPECT_EQ(bubble()->label->text(), "Hello there") << "an untranslated key shows as itself";
    const engine::Vec2 frame = bubble()->nine_patch->size();
    // Eleven characters of 8 px make 88 px of text, so the frame is 101 px wide. The position
    // below uses the height with a minus sign, which puts the lower edge at y 0 whatever the
    // number of lines.
    EXPECT_FLOAT_EQ(frame.x, static_cast<float>(width("Hello there") + 13));
    EXPECT_FLOAT_EQ(frame.y, static_cast<float>(bubble()->label->font()->height() + 18));
    EXPECT_EQ(bubble()->nine_patch->position(), engine::Vec2(-14, -frame.y)) << "bottom-left 14 px left of the origin";
    EXPECT_EQ(bubble()->label->position(), engine::Vec2(7, 8));

    bubble()->set_phrase("");
    EXPECT_EQ(bubble()->label->text(), "Hello there") << "an empty phrase keeps the text shown";
}

TEST_F(SpeechBubbleTest, WrapsAtMaxWidthAndBreaksLongWords) {
    spawn();
    const engine::BitmapFont& font = *bubble()->label->font();
    // 8 px per Latin glyph: 13 characters fit in 110 px.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"  two   spaces  ", {"two spaces"}},
        {"alpha beta gamma delta", {"alpha beta", "gamma delta"}},
        {"abcdefghijklmnopqrstuvwxyz", {"abcdefghijklm", "nopqrstuvwxyz"}},
        {"hi abcdefghijklmnopq x", {"hi", "abcdefghijklm", "nopq x"}},
    };
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(text);
        // "alpha beta" takes 80 px, and with " gamma" it would take 128, over the 110, so the line
        // breaks there. A word too long for a line is cut after 13 letters, 104 px, and its rest
        // goes on as a normal line start: "nopq" still takes the "x".
        const auto wrapped = SpeechBubble::wrap_text(text, font, 1, SpeechBubble::MAX_TEXT_WIDTH);
        EXPECT_EQ(wrapped, lines);
        for (const std::string& line : wrapped) EXPECT_LE(font.string_width(line), SpeechBubble::MAX_TEXT_WIDTH);
    }
    bubble()->set_phrase("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(bubble()->label->text(), "abcdefghijklm\nnopqrstuvwxyz");
    EXPECT_FLOAT_EQ(bubble()->nine_patch->size().y, static_cast<float>(2 * font.height() + 18));
}

TEST_F(SpeechBubbleTest, ShowsTheTranslationOfTheCurrentLanguageOnce) {
    auto& translations = engine::TranslationServer::instance();
    // The first column holds the key and the others one language each, so the key reads "Jump!" in
    // English and "Spring!" in German.
    ASSERT_TRUE(translations.load_csv_text("keys,en,de\nHERO_TEST_HINT,Jump!,Spring!\n", "hero_test"));
    spawn();
    Global::instance()->set_language(Global::Language::DE);
    bubble()->set_phrase("HERO_TEST_HINT");
    EXPECT_EQ(bubble()->label->text(), "Spring!");
    Global::instance()->set_language(Global::Language::ENG);
    // Translation happens inside set_phrase and the label keeps only the finished text. After a
    // change of language the phrase has to be set again to follow it.
    EXPECT_EQ(bubble()->label->text(), "Spring!") << "a shown phrase is not translated again";
    bubble()->set_phrase("HERO_TEST_HINT");
    EXPECT_EQ(bubble()->label->text(), "Jump!");
}

}  // namespace
}  // namespace game::testing
