// The weapon controller: selection and cycling, the fire interval with its press buffer, live
// caps, energy, aim, and the water cannon's stream with its sound.
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_stream_player.h"
#include "game/entities/player/player_energy_controller.h"
#include "game/global/game_names.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "tests/game/entities/player/weapon_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// One simulation step in seconds. The buffer test divides an interval by it to get a step number:
// 0.64 / STEP is 38.4, so the first whole step past it is 39.
constexpr double STEP = 1.0 / 60.0;

class WeaponControllerTest : public WeaponFixture {};

// Ownership covers the whole table, so the listener's record shows the pure cycle order. Each run
// starts on LASER and takes five steps, which is one full circle back to LASER.
TEST_F(WeaponControllerTest, CyclingVisitsOwnedWeaponsInOrderAndNeverMachinegun) {
    for (int type = 0; type < Global::WEAPON_TYPE_COUNT; ++type) own(static_cast<Type>(type));
    std::vector<Type> changes;
    EventBus::get().on_player_weapon_changed.connect(hero, [&](Type type, Weapon*) { changes.push_back(type); });
    for (int i = 0; i < 5; ++i) weapons().change_next_available_weapon();
    EXPECT_EQ(changes, (std::vector<Type>{Type::BOMB, Type::MISSILE, Type::WATERCANNON, Type::ENERGYGUN, Type::LASER}));
    changes.clear();
    for (int i = 0; i < 5; ++i) weapons().change_prev_available_weapon();
    EXPECT_EQ(changes, (std::vector<Type>{Type::ENERGYGUN, Type::WATERCANNON, Type::MISSILE, Type::BOMB, Type::LASER}));
    // The saved record follows every switch, and a newly spawned hero reads its weapon back from
    // there.
    EXPECT_EQ(record().current_weapon, Type::LASER);

    // From MACHINEGUN (outside the cycle) the search starts before the first position.
    weapons().current_weapon_type = Type::MACHINEGUN;
    // The line above writes the field directly instead of going through change_weapon. Clearing
    // here leaves just the event of the next call in the list.
    changes.clear();
    weapons().change_next_available_weapon();
    EXPECT_EQ(changes, std::vector<Type>{Type::LASER});
}

// With nothing else owned, the search wraps round to the weapon it began on. That still counts as
// a switch: the event goes out, the buffered press is dropped and is_firing falls.
TEST_F(WeaponControllerTest, WithOnlyTheLaserBothDirectionsSelectItAgainAndReset) {
    // Starts at 1, so index 0 keeps its ownership. The expectations below show that this leaves
    // LASER as the one selectable weapon.
    for (int type = 1; type < Global::WEAPON_TYPE_COUNT; ++type) own(static_cast<Type>(type), false);
    int changes = 0;
    EventBus::get().on_player_weapon_changed.connect(hero, [&](Type type, Weapon*) {
        EXPECT_EQ(type, Type::LASER);
        ++changes;
    });
    weapon(Type::LASER).fire_rate = 1.0;
    fire();
    fire();  // inside the interval: buffered
    EXPECT_GT(weapons().press_buffer_left(), 0.0);
    EXPECT_TRUE(hero->is_firing);
    weapons().change_next_available_weapon();
    EXPECT_EQ(weapons().press_buffer_left(), 0.0);
    EXPECT_FALSE(hero->is_firing);
    weapons().change_prev_available_weapon();
    // One event for each call, although the type never changed.
    EXPECT_EQ(changes, 2);
}

// Each row writes the saved type and its ownership first and spawns a second hero afterwards,
// because the choice is made while the hero is set up. A saved weapon that can't be used falls
// back to LASER.
TEST_F(WeaponControllerTest, TheSavedWeaponIsRestoredOnlyWhenOwned) {
    struct Case {
        const char* name;
        Type saved;
        bool owned;
        Type expected;
    };
    const Case cases[] = {
        {"owned bomb", Type::BOMB, true, Type::BOMB},
        {"bomb not owned", Type::BOMB, false, Type::LASER},
        {"machinegun has no record in the table", Type::MACHINEGUN, true, Type::LASER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().current_weapon = c.saved;
        own(c.saved, c.owned);
        Player* restored = spawn({200, 120});
        EXPECT_EQ(restored->weapon_controller->current_weapon_type, c.expected);
        restored->queue_free();
        // One frame between rows lets the queued removal happen before the next hero appears.
        run_frames(1);
    }
}

// A press shortly before the interval ends is kept for 0.15 s: it fires at the first step
// after the interval, and a press earlier than that is lost.
TEST_F(WeaponControllerTest, ThePressBufferKeepsAPressOnlyForItsTime) {
    struct Case {
        const char* name;
        // An interval in seconds between shots, not a number of shots per second.
        double fire_rate;
        bool fires;
    };
    // The second press comes 30 steps (0.5 s) after the first shot.
    const Case cases[] = {{"0.14 s before the end", 0.64, true}, {"0.16 s before the end", 0.66, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapon(Type::LASER).fire_rate = c.fire_rate;
        // -1 lifts the live cap, so the interval alone can hold a shot back here.
        weapon(Type::LASER).maximum_projectiles = -1;
        // A full second outlasts both intervals, so the shot of the previous row can't block the
        // first press of this one.
        run_frames(60);
        fire();
        ASSERT_TRUE(just_fired());
        run_frames(30);
        fire();
        EXPECT_FALSE(just_fired());
        int fired_at = -1;
        // Steps are counted from the first shot, so the search goes on at 31 after the 30 already
        // run. It ends at the first shot found or after one second.
        for (int step = 31; step <= 60 && fired_at < 0; ++step) {
            run_frames(1);
            if (just_fired()) fired_at = step;
        }
        if (c.fires) {
            // The interval ends at 0.64 s; the first step after it is the 39th (0.65 s).
            EXPECT_EQ(fired_at, static_cast<int>(std::ceil(c.fire_rate / STEP - 1e-9)));
        } else {
            // The press at 0.5 s is kept until 0.65 s, but the interval ends at 0.66 s. The press
            // has expired by then and fired_at keeps its starting value.
            EXPECT_EQ(fired_at, -1);
        }
    }
}

TEST_F(WeaponControllerTest, TheLiveCapBlocksAndIsNotBufferedAndSurvivesSwitches) {
    own(Type::BOMB);
    Weapon& laser = weapon(Type::LASER);
    laser.maximum_projectiles = 2;
    // A negative interval never blocks, so several presses within one frame can each shoot. That
    // leaves the cap as the only limit under test.
    laser.fire_rate = -1;
    // Slow shots stay in flight for the whole test; one that hit something would free a slot and
    // spoil the counts.
    laser.projectile_speed = 10;
    fire();
    fire();
    EXPECT_EQ(weapons().live_count(Type::LASER), 2);
    fire();
    run_frames(1);
    EXPECT_EQ(flying().size(), 2u);
    EXPECT_EQ(weapons().press_buffer_left(), 0.0) << "a refused shot after the interval is not buffered";
    weapons().change_weapon(Type::BOMB);
    weapons().change_weapon(Type::LASER);
    // The count belongs to the weapon type and isn't reset by a switch. Otherwise switching away
    // and back would allow two more shots.
    EXPECT_EQ(weapons().live_count(Type::LASER), 2);
    flying().front()->destroy();
    // The slot is free as soon as the projectile is destroyed, before another frame runs.
    EXPECT_EQ(weapons().live_count(Type::LASER), 1);
    run_frames(1);
    fire();
    EXPECT_EQ(weapons().live_count(Type::LASER), 2);
    EXPECT_EQ(flying().size(), 2u);
}

// Energy starts at 0.3 of the maximum and a shot costs 0.25, which leaves 0.05. The second shot
// can't be paid for, so it is refused whole and takes nothing.
TEST_F(WeaponControllerTest, AShotCostsItsEnergyAndIsRefusedWithoutIt) {
    Weapon& laser = weapon(Type::LASER);
    laser.energy_cost_fraction = 0.25;
    laser.fire_rate = -1;
    PlayerEnergyController& energy = *hero->energy_controller;
    energy.current_energy = energy.max_energy * 0.3;
    fire();
    EXPECT_TRUE(just_fired());
    EXPECT_NEAR(energy.current_energy, energy.max_energy * 0.05, 1e-9);
    // Moves the time since the last shot off zero. Without this frame just_fired() would still
    // report the first shot below.
    run_frames(1);
    fire();
    EXPECT_FALSE(just_fired());
    EXPECT_NEAR(energy.current_energy, energy.max_energy * 0.05, 1e-9);
}

// States report the aim as if the hero faced right. Facing left flips the sign of x and leaves y
// alone, so {1, 1} becomes {-1, 1}, and the diagonal isn't scaled to unit length.
TEST_F(WeaponControllerTest, ShotsFlyTheWayTheStatesAim) {
    own(Type::BOMB);
    weapon(Type::LASER).fire_rate = -1;
    weapon(Type::BOMB).fire_rate = -1;
    struct Case {
        const char* name;
        Type weapon;
        bool face_right;
        Vec2 reported;
        Vec2 expected;
    };
    const Case cases[] = {
        {"up", Type::LASER, false, {0, -1}, {0, -1}},
        {"front, facing left", Type::LASER, false, {1, 0}, {-1, 0}},
        {"crouching bomb", Type::BOMB, true, {1, 1}, {1, 1}},
        {"crouching bomb facing left", Type::BOMB, false, {1, 1}, {-1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapons().change_weapon(c.weapon, false);
        hero->flip(c.face_right);
        aim(c.reported);
        fire();
        Projectile* shot = flying().back();
        EXPECT_EQ(shot->direction, c.expected);
        EXPECT_EQ(shot->get_meta(GameNames::TAG_WEAPON_TYPE).as_int(), static_cast<int>(c.weapon));
        // Compared before any frame runs, while the shot is still where it was spawned.
        EXPECT_EQ(shot->global_position(), muzzle->global_position());
        // Spent shots are left out of flying(), so back() in the next row is that row's own shot.
        shot->destroy();
        run_frames(1);
    }
}

TEST_F(WeaponControllerTest, InThePlainFormFireFiresNothingButSwitchingWorks) {
    own(Type::BOMB);
    hero->current_form = Player::Form::TOLVIN;
    // Rules out the fire interval as the reason for the missing shot.
    weapon(Type::LASER).fire_rate = -1;
    fire();
    EXPECT_FALSE(just_fired());
    weapons().change_next_available_weapon();
    EXPECT_EQ(weapons().current_weapon_type, Type::BOMB);
}

class WaterCannonTest : public WeaponFixture {
protected:
    void SetUp() override {
        // The base must run first, since it creates the hero whose controller is used below.
        WeaponFixture::SetUp();
        own(Type::WATERCANNON);
        weapons().change_weapon(Type::WATERCANNON, false);
    }
    // The droplets that left during `frames` frames of holding "fire", with their speeds.
    std::vector<float> hold_fire(int frames) {
        std::vector<float> speeds;
        // Projectiles are reused, so a pointer alone can't identify a droplet. Paired with its use
        // count, the same object counts again when it leaves a second time.
        std::set<std::pair<Projectile*, int>> seen;
        // Droplets already in flight are marked as seen, so just those leaving during this call
        // are reported.
        for (Projectile* p : flying()) seen.insert({p, p->use_count()});
        // The action stays pressed on return. Consecutive calls therefore continue one stream, and
        // the caller has to release it.
        input().action_press("fire");
        for (int i = 0; i < frames; ++i) {
            run_frames(1);
            for (Projectile* p : flying()) {
                if (seen.insert({p, p->use_count()}).second) speeds.push_back(p->speed);
            }
        }
        return speeds;
    }
};

TEST_F(WaterCannonTest, HoldingFireSpraysFasterDropletsAndSpendsEnergy) {
    PlayerEnergyController& energy = *hero->energy_controller;
    const double before = energy.current_energy;
    fire();  // presses are ignored by a stream weapon
    EXPECT_FALSE(just_fired());
    const std::vector<float> speeds = hold_fire(30);
    // A droplet every 0.04 s over 0.5 s.
    ASSERT_EQ(speeds.size(), 12u);
    // The first droplet (third step) already carries 0.05 s of charge: 90 + 140 x 0.1.
    EXPECT_NEAR(speeds.front(), 104.0f, 0.01f);
    // The charge grows through all 0.5 s, so every droplet is strictly faster than the one before.
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_GT(speeds[i], speeds[i - 1]);
    // Energy drains by time, not by droplet: 25 per second for half a second is 12.5.
    EXPECT_NEAR(before - energy.current_energy, 25.0 * 0.5, 1e-6);
    EXPECT_NEAR(weapons().stream_charge(), 0.5, 1e-9);
    // Fully charged from 0.5 s on.
    for (float speed : hold_fire(6)) EXPECT_NEAR(speed, 230.0f, 0.01f);
    EXPECT_TRUE(hero->is_firing);
    input().action_release("fire");
    run_frames(1);
    EXPECT_EQ(weapons().stream_charge(), 0.0);
    EXPECT_FALSE(hero->is_firing);
}

// Each row lets the stream charge, then sets one blocking condition while "fire" stays held. No
// droplet may leave and the charge must drop to zero.
TEST_F(WaterCannonTest, TheStreamStopsAndRestartsFromNoCharge) {
    struct Case {
        const char* name;
        std::function<void()> block;
    };
    const Case cases[] = {
        {"no energy", [this] { hero->energy_controller->current_energy = 0; }},
        {"sprinting", [this] { hero->is_sprinting = true; }},
        {"plain form", [this] { hero->current_form = Player::Form::TOLVIN; }},
        {"input locked", [] { Global::instance()->set_input_locked(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 12 steps are 0.2 s, enough to pass the 0.1 checked next.
        hold_fire(12);
        ASSERT_GT(weapons().stream_charge(), 0.1);
        c.block();
        EXPECT_TRUE(hold_fire(12).empty());
        EXPECT_EQ(weapons().stream_charge(), 0.0);
        // All four conditions are restored whatever the row changed, so no row leaks into the
        // next.
        Global::instance()->set_input_locked(false);
        hero->is_sprinting = false;
        hero->current_form = Player::Form::MEKK;
        hero->energy_controller->current_energy = hero->energy_controller->max_energy;
        input().action_release("fire");
        run_frames(1);
    }
}

TEST_F(WaterCannonTest, TheStreamSoundFadesInAndOutAndFastOnASwitch) {
    hold_fire(1);
    ASSERT_NE(weapons().stream_sound_player(), nullptr);
    EXPECT_TRUE(weapons().stream_sound_player()->is_playing());
    // 60 dB over 0.25 s: 4 dB a step.
    EXPECT_NEAR(weapons().stream_volume_db(), -56.0, 1e-6);
    // With the first step this makes 15 steps of 4 dB, from -60 to 0.
    hold_fire(14);
    EXPECT_NEAR(weapons().stream_volume_db(), 0.0, 1e-6);
    input().action_release("fire");
    // 60 dB over 0.3 s: it stops after 18 steps.
    run_frames(9);
    EXPECT_NEAR(weapons().stream_volume_db(), -30.0, 1e-6);
    run_frames(9);
    EXPECT_FALSE(weapons().stream_sound_player()->is_playing());

    // Brings the sound back to full volume, so the fade below starts at 0 dB.
    hold_fire(15);
    input().action_release("fire");
    // No frame runs between the release and the switch, so the fade measured is the one for a
    // switch: 1 dB a step, silent after 60 steps instead of 18.
    weapons().change_weapon(Type::LASER, false);
    run_frames(30);
    EXPECT_NEAR(weapons().stream_volume_db(), -30.0, 1e-6) << "60 dB per second after a switch";
    run_frames(30);
    EXPECT_FALSE(weapons().stream_sound_player()->is_playing());
}

}  // namespace
}  // namespace game::testing
