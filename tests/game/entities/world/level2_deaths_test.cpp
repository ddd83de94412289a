// Level 2 played as a run that dies once in every room, in the order the rooms are met (the
// secret vault after the net loft): until a phone is paid for the hero comes back at the pier
// head, after that at the last phone paid for (the boathouse's, the pump station's, the dry
// dock's, the net loft's, the ferry ramp's), with full health.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/entities/world/level_deaths.h"

namespace game::testing {
namespace {

class Level2DeathsTest : public LevelDeathsFixture {
protected:
    void SetUp() override {
        start();
        load("level2");
    }
};

TEST_F(Level2DeathsTest, ADeathInEachRoomRespawnsAtTheLevelStartOrAtThePhonePaidFor) {
    const std::vector<Step> steps = {
        {"Room_1", {80, 170}, nullptr},          {"Room_2", {600, 170}, nullptr},
        {"Room_3", {1200, 300}, nullptr},        {"Room_4", {1650, 392}, "Phone_1"},
        {"Room_5", {1990, 392}, nullptr},        {"Room_6", {2500, 392}, nullptr},
        {"Room_7", {2880, 376}, "Phone_2"},      {"Room_8", {3150, 170}, nullptr},
        {"Room_9", {4000, 170}, "Phone_3"},      {"Room_10", {4420, 170}, nullptr},
        {"Room_11", {4700, 392}, "Phone_4"},     {"Room_16", {4450, 392}, nullptr},
        {"Room_12", {4930, 392}, nullptr},       {"Room_13", {5250, 170}, "Phone_5"},
    };
    expect_respawns(steps, "Phone_1", {1990, 392});
}

}  // namespace
}  // namespace game::testing
