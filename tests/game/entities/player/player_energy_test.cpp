// The armoured form's energy: the start from the record, drain, the pause before regeneration,
// the empty reserve and the low-energy warning with its hysteresis.
#include <vector>

#include <gtest/gtest.h>

#include "game/entities/player/player_energy_controller.h"
#include "game/global/event_bus.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

// Drives the energy controller of a spawned hero both by direct spend and restore calls and by
// running frames, over which energy regenerates. Two event bus listeners record what is announced:
// the low-energy notices in order, and the latest energy value. They are connected before the hero
// is spawned, so the announcement made at his start is caught as well. Tests that need another
// starting amount set it in the record before spawning.
class PlayerEnergyTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        auto* bus = EventBus::instance();
        bus->on_player_energy_low.connect([this](bool low) { low_notices.push_back(low); });
        bus->on_player_energy_changed.connect([this](double value, double) { last_energy = value; });
    }
    PlayerEnergyController& energy() { return *hero->energy_controller; }
    // Spends `per_second` every frame for `seconds`, as flight and sprint do.
    void drain(double per_second, double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one; 1.0 second gives 60 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            // Spending ahead of each frame renews the pause, so no regeneration mixes into the
            // drain: 30 - 60 * (20 / 60) = 10.
            energy().spend_energy(per_second / 60.0);
            run_frames(1);
        }
    }

    std::vector<bool> low_notices;
    double last_energy = -1;
};

TEST_F(PlayerEnergyTest, StartsFromTheRecordCappedAtTheTableMaximum) {
    record().current_energy = 150;
    spawn();
    EXPECT_DOUBLE_EQ(energy().current_energy, 100);
    EXPECT_DOUBLE_EQ(energy().max_energy, 100);
    EXPECT_EQ(record().current_energy, 100) << "the record is lowered too";
    EXPECT_DOUBLE_EQ(last_energy, 100) << "announced at once";
    EXPECT_TRUE(hero->is_fly_available);
    EXPECT_TRUE(hero->is_sprint_available);
}

TEST_F(PlayerEnergyTest, FlightDrainsThenRegenerationWaitsASecond) {
    record().current_energy = 30;
    spawn();
    drain(20, 1.0);
    EXPECT_NEAR(energy().current_energy, 10, 1e-6);
    EXPECT_EQ(low_notices, std::vector<bool>{true}) << "one warning when it dropped below 25";
    EXPECT_FALSE(hero->is_fly_available) << "10 is not above the flight cost of 20";

    run_seconds(0.95);
    EXPECT_NEAR(energy().current_energy, 10, 1e-6) << "paused for a second after the last spend";
    run_seconds(1.05);
    // Two seconds after the last spend: one of pause, one at 10 per second, so 10 + 10 = 20. The
    // tolerance of 0.5 covers about three frames of regeneration.
    EXPECT_NEAR(energy().current_energy, 20, 0.5) << "then 10 per second";
    EXPECT_TRUE(hero->is_sprint_available) << "above the sprint cost of 10 again";
}

TEST_F(PlayerEnergyTest, EmptyingTheReserveWarnsOnAndOffAndCoolsDown) {
    record().current_energy = 30;
    spawn();
    run_seconds(1.5);  // past the start cool-down; full energy is not above 30 yet
    // Read, not assumed, because regeneration may have begun by now; spending exactly this amount
    // lands on zero.
    const double before = energy().current_energy;
    energy().spend_energy(before);
    EXPECT_EQ(energy().current_energy, 0);
    EXPECT_EQ(low_notices, (std::vector<bool>{true, false})) << "on and off in the same step";
    EXPECT_FALSE(energy().is_energy_low);
    EXPECT_DOUBLE_EQ(energy().energy_restore_cooldown, 1.0);

    energy().spend_energy(5);
    EXPECT_EQ(energy().current_energy, 0) << "an empty reserve spends nothing";
    EXPECT_EQ(low_notices.size(), 2u);

    run_seconds(0.95);
    EXPECT_EQ(energy().current_energy, 0);
    run_seconds(1.05);
    EXPECT_NEAR(energy().current_energy, 10, 0.5);
    EXPECT_EQ(low_notices.size(), 2u) << "no warning while it regenerates from empty";
}

TEST_F(PlayerEnergyTest, WarningHysteresis) {
    spawn();
    struct Step {
        const char* what;
        double spend;           // spent before the restore (0: none)
        double restore;         // restored afterwards (0: none)
        bool low_after;
    };
    // No frames run between steps, so each starts from the level the last one left: 100, 24, 25,
    // 25.5, 26.5, 20, then 19 at the end. Here the warning goes on below 25 and off when a restore
    // begins above 25.
    const Step steps[] = {
        {"76 spent: 24 left, below a quarter", 76, 0, true},
        {"exactly a quarter is still low", 0, 1, true},
        {"the restore that starts at 25 keeps it on", 0, 0.5, true},
        {"the first restore that starts above 25 turns it off", 0, 1, false},
        {"down to 20 again: on", 6.5, 0, true},
        {"a spend that stays below does not repeat it", 1, 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.spend > 0) energy().spend_energy(step.spend);
        if (step.restore > 0) energy().restore_energy(step.restore);
        EXPECT_EQ(energy().is_energy_low, step.low_after);
    }
    EXPECT_EQ(low_notices, (std::vector<bool>{true, false, true}));
}

TEST_F(PlayerEnergyTest, RestoreStopsAtTheMaximumWithoutNotices) {
    spawn();
    // Clears the value announced at spawn, so that a later announcement can be told from silence.
    last_energy = -1;
    energy().restore_energy(5);
    EXPECT_DOUBLE_EQ(energy().current_energy, 100);
    EXPECT_EQ(last_energy, -1) << "nothing announced at full energy";
    energy().spend_energy(3);
    // 97 + 10 is cut to 100, and this time the change is announced.
    energy().restore_energy(10);
    EXPECT_DOUBLE_EQ(energy().current_energy, 100);
    EXPECT_DOUBLE_EQ(last_energy, 100);
}

}  // namespace
}  // namespace game::testing
