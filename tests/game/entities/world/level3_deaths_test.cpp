// Level 3 played as a run that dies once in every room (level_deaths.h): until a phone is paid
// for the hero comes back at the on-ramp, after that at the last phone paid for.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/entities/world/level_deaths.h"

namespace game::testing {
namespace {

class Level3DeathsTest : public LevelDeathsFixture {
protected:
    void SetUp() override {
        start();
        load("level3");
    }
};

TEST_F(Level3DeathsTest, ADeathInEachRoomRespawnsAtTheLevelStartOrAtThePhonePaidFor) {
    // The rooms in the order of the road, and the phones along it.
    const std::vector<Step> steps = {
        {"Room_1", {80, 168}, nullptr},        {"Room_2", {700, 168}, nullptr},
        {"Room_3", {1330, 168}, "Phone_1"},    {"Room_4", {2000, 168}, nullptr},
        {"Room_5", {2640, 168}, "Phone_2"},    {"Room_6", {3640, 200}, nullptr},
        {"Room_7", {4180, 168}, "Phone_3"},    {"Room_8", {4450, 100}, nullptr},
        {"Room_9", {5050, 168}, nullptr},      {"Room_10", {5550, 200}, nullptr},
        {"Room_11", {6000, 168}, "Phone_4"},   {"Room_12", {6470, 168}, nullptr},
        {"Room_13", {7000, 168}, "Phone_5"},
    };
    expect_respawns(steps, "Phone_1", {2000, 168});
}

}  // namespace
}  // namespace game::testing
