// Level 5 played as a run that dies once in every room (level_deaths.h): until a phone is paid
// for the hero comes back at the storm gate, after that at the last phone paid for (the
// antechamber's before the power yard, the exit room's last).
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/entities/world/level_deaths.h"

namespace game::testing {
namespace {

class Level5DeathsTest : public LevelDeathsFixture {
protected:
    void SetUp() override {
        start();
        load("level5");
    }
};

TEST_F(Level5DeathsTest, ADeathInEachRoomRespawnsAtTheLevelStartOrAtThePhonePaidFor) {
    // The rooms in the order of the climb, and the phones along it.
    const std::vector<Step> steps = {
        {"Room_1", {80, 1090}, nullptr},       {"Room_2", {600, 1090}, "Phone_1"},
        {"Room_3", {900, 800}, nullptr},       {"Room_4", {1300, 640}, nullptr},
        {"Room_5", {1700, 570}, nullptr},      {"Room_6", {2500, 640}, "Phone_2"},
        {"Room_7", {3000, 640}, "Phone_3"},    {"Room_8", {3200, 640}, nullptr},
        {"Room_9", {3450, 400}, "Phone_4"},    {"Room_10", {3900, 420}, nullptr},
        {"Room_11", {4600, 200}, nullptr},     {"Room_12", {5100, 190}, nullptr},
        {"Room_13", {5500, 190}, "Phone_5"},
    };
    expect_respawns(steps, "Phone_1", {1300, 640});
}

}  // namespace
}  // namespace game::testing
