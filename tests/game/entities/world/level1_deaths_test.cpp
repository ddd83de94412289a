// Level 1 played as a run that dies once in every room (level_deaths.h): until a phone is paid
// for the hero comes back at the level start, after that at the last phone paid for.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/entities/world/level_deaths.h"

namespace game::testing {
namespace {

class Level1DeathsTest : public LevelDeathsFixture {
protected:
    void SetUp() override {
        start();
        load("level1");
    }
};

TEST_F(Level1DeathsTest, ADeathInEachRoomRespawnsAtTheLevelStartOrAtThePhonePaidFor) {
    // The rooms in the order the route meets them, and the phones along it.
    const std::vector<Step> steps = {
        {"Room_1", {80, 200}, nullptr},        {"Room_2", {344, 120}, nullptr},
        {"Room_3", {864, 196}, "Phone_1"},     {"Room_4", {1280, 120}, nullptr},
        {"Room_5", {1616, 420}, nullptr},      {"Room_6", {1896, 168}, "Phone_2"},
        {"Room_7", {2440, 280}, nullptr},      {"Room_8", {2744, 420}, nullptr},
        {"Room_9", {2856, 168}, "Phone_3"},    {"Room_10", {3486, 150}, nullptr},
        {"Room_11", {4016, 176}, nullptr},     {"Room_12", {4476, 200}, "Phone_4"},
    };
    expect_respawns(steps, "Phone_1", {1280, 120});
}

}  // namespace
}  // namespace game::testing
