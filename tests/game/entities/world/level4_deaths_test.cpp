// Level 4 played as a run that dies once in every room (level_deaths.h): before the drop
// shaft's phone is paid for the hero comes back at the gate, then at each phone paid for on the
// way down, the last in the exit room (where a defeat in boss level 4 brings him back too).
#include <gtest/gtest.h>

#include "tests/game/entities/world/level_deaths.h"

namespace game::testing {
namespace {

class Level4DeathsTest : public LevelDeathsFixture {
protected:
    void SetUp() override {
        start();
        load("level4");
    }
};

TEST_F(Level4DeathsTest, ADeathInEachRoomRespawnsAtTheLevelStartOrAtThePhonePaidFor) {
    const engine::Vec2 start_point = hero()->global_position();
    // The rooms in the order the route meets them: the shaft, the trench, the pool, the vents
    // and the exit room have the phones.
    expect_respawns({
        {"Room_1", {120, 200}, nullptr},       {"Room_2", {640, 160}, nullptr},
        {"Room_3", {1150, 376}, "Phone_1"},    {"Room_4", {1560, 630}, nullptr},
        {"Room_5", {2280, 632}, "Phone_2"},    {"Room_6", {2840, 750}, nullptr},
        {"Room_7", {3300, 840}, nullptr},      {"Room_8", {4280, 840}, "Phone_3"},
        {"Room_9", {4700, 824}, nullptr},      {"Room_10", {4940, 824}, "Phone_4"},
        {"Room_11", {5400, 624}, nullptr},     {"Room_12", {6100, 592}, nullptr},
        {"Room_13", {6540, 624}, "Phone_5"},
    }, "Phone_1", {1560, 630});
    EXPECT_GT(hero()->global_position().distance_to(start_point), 6000.0f) << "the last respawn is the exit room's phone";
}

}  // namespace
}  // namespace game::testing
